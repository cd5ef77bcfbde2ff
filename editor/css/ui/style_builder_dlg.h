#pragma once

// The Style Builder: the eleven style pages over the inline style of one
// element, chosen with the page selector on the left; the element itself or
// one of its ancestors ("Element:") and the scope of the change ("Apply
// to:"). OK assigns the values; "Create Style..." of its menu asks for a
// class name first. The dialog only edits the record: the caller applies
// it. The page on display when the dialog goes is shown first next time.

#include "controls/dialogs/multi_page_dlg.h"
#include "platform/classlib/cmd_target.h"
#include "platform/html/html_dom.h"

#include <QString>

#include <memory>
#include <vector>

class CCssStyleLoader;
class CPageSelector;
namespace Ui { class StyleBuilderDlg; }

class CStyleBuilderDlg : public CMultiPageBaseDlg, public CCmdTarget
{
    Q_OBJECT
public:
    enum Mode { AssignMode = 0, CreateStyleMode = 1 };

    // The record was loaded from the element's style by the caller.
    CStyleBuilderDlg(const HtmlElement& element, CCssStyleLoader* style, QWidget* parent = nullptr);
    ~CStyleBuilderDlg() override;

    int m_mode = AssignMode;
    int m_applyTo = 0; // 0 the element, 1 all with its tag on its level, 2 all with its tag
    bool m_globalTemplate = false;
    QString m_className;

    bool OnInitDialog() override;
    // Stores the scope and every page, then closes.
    void OnOK() override;
    QRect GetPageRect() override;
    void OnPageShown(int entry) override;

    // The element chosen in the element list.
    const HtmlElement& CurrentElement() const { return m_current; }
    CPageSelector* PageSelector() const { return m_selector; }

    void OnElementChanged();
    void OnPageSelected();
    void OnCreateStyle();

    // The page shown first by the next opening.
    static int RememberedPage();
    static void SetRememberedPage(int index);

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::StyleBuilderDlg> m_ui;
    CCssStyleLoader* m_style;
    HtmlElement m_current;
    // From the outermost element below HTML down to the selected one.
    std::vector<HtmlElement> m_chain;
    CPageSelector* m_selector = nullptr;
};
