#pragma once

// "Page Styles" (3643): the page's sheets and their rules in the style tree,
// the selected rule's declarations on the property pages (tabs), and Apply,
// New..., Add..., Delete and drag-to-copy, each carried into the page at
// once through the session. Close writes the changed linked sheets (asking
// first with the save option "Enquire"); a sheet that cannot be written is
// named with the reason and the dialog stays open. Cancel puts every sheet
// back as it was at opening.

#include "controls/dialogs/multi_page_dlg.h"
#include "editor/css/css_rule_style_loader.h"

#include <memory>

namespace Ui { class CssEditDlg; }

class CCssTree;
class CTreeItemStyle;
class CssEditSession;
class ICssEditHost;
class CssPageSheet;
class QPlainTextEdit;

class CCssEditDlg : public CMultiPageTabDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3643;
    static constexpr uint32_t IDC_TREE = 480;
    static constexpr uint32_t IDC_TEXT = 151;
    static constexpr uint32_t IDC_APPLY = 201;
    static constexpr uint32_t IDC_ADD = 202;
    static constexpr uint32_t IDC_DELETE = 203;
    static constexpr uint32_t IDC_NEW = 204;

    // The session is open; the dialog closes it (Close or Cancel) when it ends.
    explicit CCssEditDlg(CssEditSession& session, QWidget* parent = nullptr);
    ~CCssEditDlg() override;

    // The record the pages edit.
    CCssRuleStyleLoader& GetStyle() { return m_style; }
    CCssTree* GetTree() const;
    CssPageSheet* GetCurrentSheet() const { return m_currentSheet; }
    CssStyleRule* GetCurrentRule() const { return m_currentRule; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    void OnAdd();
    void OnDelete();
    void OnNew();

    // A sheet item shows the sheet's text without pages; a rule item loads
    // the rule into the record and the pages.
    void ShowTreeItem(CTreeItemStyle* item);
    // The declarations one a line in control 151.
    void ShowStyleText(const QString& declarations);
    // The drop of a rule item onto an item of another sheet: a copy before
    // the target rule (last on a sheet item). False when nothing was copied.
    bool CopyRule(CTreeItemStyle* source, CTreeItemStyle* target);

private:
    void fillTree();
    void showPages(bool shown);
    // After the page refused a change: the tree shows the sheets as they are.
    void pageRefused();

    std::unique_ptr<Ui::CssEditDlg> m_ui;
    CssEditSession& m_session;
    CCssRuleStyleLoader m_style;
    CssPageSheet* m_currentSheet = nullptr;
    CssStyleRule* m_currentRule = nullptr;
};

// "Page Styles" with the eleven property pages on the host's page, run
// modally in one session: Close keeps what was done, Cancel (or leaving the
// dialog otherwise) puts the sheets back. False when the page could not be
// taken (another command holds it).
bool EditPageStyles(ICssEditHost& host, QWidget* parent = nullptr);
