#pragma once

// A toolbar whose buttons are the frame's command actions. It can be filled
// from a toolbar resource or refilled from a button table. A toolbar that
// keeps actions of its own (a pane's) overrides where the actions and the
// menus of menu buttons come from.

#include <QPixmap>
#include <QToolBar>

#include <cstdint>

class CFrameWnd;
class QMenu;
namespace Resources { struct MenuItem; }

// One row of a button table; a table ends with command 0.
struct ToolBarEntry
{
    int command = 0;     // -1: separator
    uint32_t style = 0;  // see the constants below
    int image = 0;       // index into the toolbar's image strip
};

inline constexpr uint32_t TBSTYLE_BUTTON_PLAIN = 0;
// A button with a drop-down menu: the menu resource with the command's number.
inline constexpr uint32_t TBSTYLE_MENU_BUTTON = 8;
// From this button on, the rest of the toolbar sits at its right end.
inline constexpr uint32_t TBSTYLE_RIGHT_ALIGN = 0x8000;

class CToolBar : public QToolBar
{
    Q_OBJECT
public:
    // frame may be null when the actions come from elsewhere; the toolbar's
    // parent is `parent`, else the frame.
    explicit CToolBar(CFrameWnd* frame, QWidget* parent = nullptr);

    // Images side by side, each `width` pixels wide.
    void SetImages(const QPixmap& strip, int width);

    // Buttons of the toolbar resource (0 entries are separators); the strip
    // comes from its bitmap when the resources hold one. False when no
    // bundle has the toolbar.
    bool LoadToolBar(uint32_t toolbarId);
    // Removes every button, then adds the table's entries up to the first
    // command 0.
    void LoadToolBarTable(const ToolBarEntry* table);

    // Gives the command's button the drop-down of the menu resource (its
    // first popup); false when the button or the menu is missing.
    bool SetButtonMenu(int command, uint32_t menuId);

    // The tool button of a command, or null.
    QWidget* ButtonOf(int command) const;

protected:
    // The action of a command, made on first use; the default is the frame's.
    virtual QAction* CommandAction(int command);
    virtual QAction* FindCommandAction(int command) const;
    // The menu of a menu button; the default is built by the frame.
    virtual QMenu* BuildMenu(const QList<Resources::MenuItem>& items, QWidget* parent);

private:
    QIcon ImageAt(int index) const;
    bool AttachMenu(QAction* action, uint32_t menuId);

    CFrameWnd* m_frame;
    QPixmap m_strip;
    int m_imageWidth = 16;
};
