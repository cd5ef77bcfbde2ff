/*
 * Runs the Page Styles dialog over one CssEditSession. fillTree lists the session's sheets in the
 * tree. Selecting an item calls ShowTreeItem, which shows a sheet's text or loads a rule into
 * m_style and the pages, and it records m_currentSheet and m_currentRule, the target of Apply.
 * Each button change goes through the session; when the session refuses, pageRefused rebuilds the
 * tree and clears both pointers. The tree holds a pointer back to the dialog, cleared while items
 * or sheets may be going away.
 */
#include "editor/css/ui/css_edit_dlg.h"

#include "ui_css_edit_dlg.h"

#include "controls/tree/image_list.h"
#include "controls/widgets/line_input_dlg.h"
#include "editor/css/ui/css_edit_host.h"
#include "editor/css/ui/css_edit_ids.h"
#include "editor/css/ui/css_edit_session.h"
#include "editor/css/ui/css_property_pages.h"
#include "editor/css/ui/css_tree.h"
#include "framework/core/file_path.h"
#include "framework/widgets/fec_file_dialog.h"
#include "framework/widgets/wait_cursor.h"
#include "platform/classlib/message_box.h"

#include <QRegularExpression>

CCssEditDlg::CCssEditDlg(CssEditSession& session, QWidget* parent)
    : CMultiPageTabDlg(IDD, parent)
    , m_ui(std::make_unique<Ui::CssEditDlg>())
    , m_session(session)
{
    m_ui->setupUi(this);
    m_ui->id480->SetDialog(this);
    connect(m_ui->id201, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_ui->id202, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_ui->id203, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_ui->id204, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
}

// Clears the tree's pointer back to this dialog before the dialog's members are destroyed.
CCssEditDlg::~CCssEditDlg()
{
    m_ui->id480->SetDialog(nullptr);
}

CCssTree* CCssEditDlg::GetTree() const
{
    return m_ui->id480;
}

bool CCssEditDlg::OnInitDialog()
{
    CWaitCursor wait;
    CMultiPageTabDlg::OnInitDialog();
    SetTreeImageList(m_ui->id480, IDB_CSS_TREE);
    fillTree();
    ShowStartPage();
    return true;
}

// Rebuilds every item, so the old current sheet and rule may be gone; both pointers are cleared
// and the text emptied.
void CCssEditDlg::fillTree()
{
    CCssTree* tree = m_ui->id480;
    tree->SetDialog(nullptr); // no page stores into a rule that may be gone
    tree->DeleteAllItems();
    for (const auto& sheet : m_session.Sheets())
        if (CTreeItemStyle* item = tree->AddStyleSheet(sheet.get(), CssEditSession::LabelOf(*sheet)))
            item->hItem->setExpanded(true);
    tree->SetDialog(this);
    m_currentSheet = nullptr;
    m_currentRule = nullptr;
    m_ui->id151->clear();
}

void CCssEditDlg::showPages(bool shown)
{
    m_ui->id490->setVisible(shown);
    if (!shown) {
        ShowPage(-1);
        return;
    }
    // Uses the selected tab, or the first when none is selected, and switches only when another
    // page is showing or none is.
    const int tab = qMax(0, m_ui->id490->currentIndex());
    if (GetCurrentIndex() != tab || GetCurrentIndex() < 0)
        ShowPage(tab);
}

void CCssEditDlg::ShowTreeItem(CTreeItemStyle* item)
{
    if (!item)
        return;
    CssPageSheet* sheet = item->Sheet();
    // A sheet item clears m_currentRule, so Apply then does nothing.
    if (!item->IsRule()) {
        showPages(false);
        m_ui->id151->setPlainText(sheet->sheet.cssText());
        m_currentSheet = sheet;
        m_currentRule = nullptr;
        return;
    }
    CssStyleRule* rule = item->Rule();
    // The record takes the sheet's base path, and UpdateAllPages(false) then fills the pages from
    // it.
    m_style.Load(rule, m_session.BasePathOf(*sheet));
    UpdateAllPages(false);
    ShowStyleText(rule->style().cssText());
    showPages(true);
    m_currentSheet = sheet;
    m_currentRule = rule;
}

// "color: red;  margin: 0" becomes "color: red;\nmargin: 0;": each ";" and the whitespace after it
// turn into ";" plus a line break, and a final ";" is added.
void CCssEditDlg::ShowStyleText(const QString& declarations)
{
    static const QRegularExpression separator(QStringLiteral(";\\s*"));
    QString text = declarations.trimmed();
    text.replace(separator, QStringLiteral(";\n"));
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    m_ui->id151->setPlainText(text);
}

void CCssEditDlg::pageRefused()
{
    fillTree();
    showPages(false);
}

void CCssEditDlg::OnApply()
{
    if (!m_currentSheet || !m_currentRule)
        return;
    // A page that rejects its input stops Apply before the rule is touched.
    if (!UpdateAllPages(true))
        return;
    m_style.Save(m_currentRule);
    if (!m_session.Commit(*m_currentSheet)) {
        pageRefused();
        return;
    }
    // The text is shown again from the rule itself, as it was written back.
    ShowStyleText(m_currentRule->style().cssText());
    m_ui->id480->MarkSheetModified();
}

void CCssEditDlg::OnNew()
{
    CCssTree* tree = m_ui->id480;
    CTreeItemStyle* selected = tree->GetSelected();
    if (!selected)
        return;
    // The prompt starts with "div.New"; a cancelled or blank answer adds nothing.
    QString selector = QStringLiteral("div.New");
    if (!ShowLineInputDialog(IDS_CSS_NEW_STYLE, IDS_CSS_NEW_STYLE_PROMPT, selector, this) || selector.trimmed().isEmpty())
        return;
    CTreeItemStyle* sheetItem = tree->SheetItemOf(selected);
    CssStyleRule* rule = m_session.NewRule(*sheetItem->Sheet(), selector.trimmed(), selected->Rule());
    if (!rule) {
        pageRefused();
        return;
    }
    if (CTreeItemStyle* item = tree->AddRuleItem(sheetItem, rule))
        tree->SelectItem(item);
    tree->MarkSheetModified();
}

void CCssEditDlg::OnAdd()
{
    const QString pageFolder = m_session.Host().PageFolder();
    CFECFileDialog dialog(true, QString(), QString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                          LoadResourceString(IDS_CSS_FILTER, QStringLiteral("Style sheets|*.css|All files|*.*||")), this);
    dialog.SetInitialDir(pageFolder);
    if (dialog.DoModal() != IDOK)
        return;
    QString href = dialog.GetPathName();
    // Uses a path relative to the page folder when one can be made, otherwise a file URL.
    if (!MakeRelativePath(href, pageFolder, 0, true))
        href = QUrl::fromLocalFile(dialog.GetPathName()).toString();
    CssPageSheet* sheet = m_session.AddSheet(href);
    if (!sheet) {
        pageRefused();
        return;
    }
    if (CTreeItemStyle* item = m_ui->id480->AddStyleSheet(sheet, CssEditSession::LabelOf(*sheet)))
        item->hItem->setExpanded(true);
}

void CCssEditDlg::OnDelete()
{
    CCssTree* tree = m_ui->id480;
    CTreeItemStyle* selected = tree->GetSelected();
    if (!selected)
        return;
    CssPageSheet* sheet = selected->Sheet();
    if (selected->IsRule()) {
        CssStyleRule* rule = selected->Rule();
        // Cleared before deleting, so Apply cannot store into the removed rule.
        if (rule == m_currentRule)
            m_currentRule = nullptr;
        if (!m_session.DeleteRule(*sheet, rule)) {
            pageRefused();
            return;
        }
        tree->DeleteSelected();
        return;
    }
    // Only a linked sheet has an element of its own to remove.
    if (sheet->kind != CssPageSheet::LinkedFile)
        return;
    // The tree is detached while the sheet goes, and the current pointers are cleared only if the
    // removal succeeded.
    tree->SetDialog(nullptr);
    const bool removed = m_session.RemoveSheet(*sheet);
    if (removed) {
        if (m_currentSheet == sheet) {
            m_currentSheet = nullptr;
            m_currentRule = nullptr;
        }
        tree->DeleteSelected();
    }
    tree->SetDialog(this);
    if (!removed) {
        pageRefused();
        return;
    }
    // Shows whatever item the tree selected after the deletion.
    if (CTreeItemStyle* now = tree->GetSelected())
        ShowTreeItem(now);
}

bool CCssEditDlg::CopyRule(CTreeItemStyle* source, CTreeItemStyle* target)
{
    CCssTree* tree = m_ui->id480;
    CTreeItemStyle* targetSheet = tree->SheetItemOf(target);
    // Copies only a rule, and only into another sheet.
    if (!source || !source->IsRule() || !targetSheet || targetSheet->Sheet() == source->Sheet())
        return false; // no moving inside a sheet
    CssStyleRule* copy = m_session.CopyRule(*source->Rule(), *targetSheet->Sheet(), target->Rule());
    if (!copy) {
        pageRefused();
        return false;
    }
    if (CTreeItemStyle* item = tree->AddRuleItem(targetSheet, copy))
        tree->SelectItem(item);
    tree->MarkSheetModified();
    return true;
}

void CCssEditDlg::OnOK()
{
    if (m_session.HasChangedLinkedSheets()) {
        // With any save option other than 1 the changes are written without asking. No closes
        // without writing.
        int answer = IDYES;
        if (m_session.Host().SaveOption() == 1)
            answer = AfxMessageBox(IDS_CSS_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            const CssPageSheets::WriteResult result = m_session.WriteChangedSheets();
            if (!result.writtenAsUtf8.isEmpty())
                AfxMessageBox(IDS_CSS_WRITTEN_UTF8, MB_OK | MB_ICONINFORMATION, {result.writtenAsUtf8.join(u'\n')});
            if (!result.ok()) {
                QStringList lines = result.failed;
                for (const QString& outside : result.outside)
                    lines << FormatMessageText(LoadResourceString(IDS_CSS_OUTSIDE, QStringLiteral("%1")), {outside});
                AfxMessageBox(IDS_CSS_NOT_WRITTEN, MB_OK | MB_ICONEXCLAMATION, {lines.join(u'\n')});
            }
            // Only write failures keep the dialog open; sheets reported as outside do not.
            if (!result.failed.isEmpty())
                return; // the person may try again, or leave with No or Cancel
        }
    }
    CMultiPageTabDlg::OnOK();
    // The session is closed only when the base class actually accepted the dialog.
    if (result() == IDOK && m_session.IsOpen())
        m_session.Close();
}

void CCssEditDlg::OnCancel()
{
    m_ui->id480->SetDialog(nullptr);
    m_session.Cancel();
    CMultiPageTabDlg::OnCancel();
}

// Returns false only when the session cannot be opened. The IsOpen check skips a session that OnOK
// has already closed; otherwise the dialog's result decides between Close and Cancel.
bool EditPageStyles(ICssEditHost& host, QWidget* parent)
{
    CssEditSession session(host);
    if (!session.Open())
        return false;
    CCssEditDlg dialog(session, parent);
    AddCssPropertyPages(dialog, &dialog.GetStyle());
    const int result = dialog.DoModal();
    if (session.IsOpen()) {
        if (result == IDOK)
            session.Close();
        else
            session.Cancel();
    }
    return true;
}
