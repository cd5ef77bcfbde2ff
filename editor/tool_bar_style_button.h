#pragma once

// The style buttons of the design toolbar: "Block format" (32939) drops down
// the block formats, "Element Formatting" (32940) the classes the page's
// style sheets define for the selected element. The menu is built afresh
// from the design view each time it drops down; its commands run in the
// view. The button part keeps the command of the frame.

#include <QObject>

#include <cstdint>
#include <functional>

class CToolBar;
class CViewDesign;
class QMenu;

class CToolBarStyleButton : public QObject
{
    Q_OBJECT
public:
    using ViewSource = std::function<CViewDesign*()>;

    CToolBarStyleButton(bool blockFormat, uint32_t commandId, ViewSource view, QObject* parent = nullptr);

    bool IsBlockFormat() const { return m_blockFormat; }
    uint32_t GetCommandId() const { return m_commandId; }

    // Gives the command's button of the toolbar its drop-down; false
    // without such a button.
    bool Attach(CToolBar& toolBar);
    // Fills the menu from the design view; false, with the menu empty,
    // without a view, while the button is disabled, or when the view has
    // nothing to offer.
    bool CreateMenu(QMenu& menu, bool buttonEnabled = true);

private:
    bool m_blockFormat;
    uint32_t m_commandId;
    ViewSource m_view;
};
