/*
 * Sets up the quick edit dialog around a source control placed at item 151, with OK and Cancel
 * connected by hand. In the layout the editor stretches while the two buttons keep a fixed size at
 * the right. The text goes in through m_text and is shown pretty printed. On OK it comes back from
 * the control, and comment text is checked first.
 */
#include "editor/quick_edit_dlg.h"

#include "editor/html_source_ctrl.h"
#include "editor/htmltools/comment_rules.h"
#include "editor/htmltools/format_html.h"
#include "platform/classlib/message_box.h"

#include "ui_quick_edit_dlg.h"

#include <QPushButton>

using namespace Layout;

CQuickEditDlg::CQuickEditDlg(uint32_t titleId, QWidget* parent)
    : CLayoutDialog(IDD_QUICK_EDIT, parent, QStringLiteral("QuickEditTagDlg"))
    , m_titleId(titleId)
    , m_ui(std::make_unique<Ui::QuickEditDlg>())
{
    m_ui->setupUi(this);
    m_source = new CHtmlSourceCtrl(this);
    m_source->CreateFromPlaceholder(151, *this);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CQuickEditDlg::~CQuickEditDlg() = default;

bool CQuickEditDlg::OnInitDialog()
{
    CLayoutDialog::OnInitDialog();
    // The title resource replaces the form's title; the form's own title is the fallback.
    setWindowTitle(LoadResourceString(m_titleId, windowTitle()));
    auto root = CreateRoot(Vertical, 5, 0);
    root->AddItem(151, Flexible);
    auto buttons = NewPane(Horizontal, 5);
    // Item 0 is a stretching gap that pushes OK and Cancel to the right edge.
    buttons->AddItem(0, Flexible, 0, 0, -1, -1);
    buttons->AddItem(1, FixedWidth | FixedHeight);
    buttons->AddItem(2, FixedWidth | FixedHeight);
    root->AddPane(buttons, FixedHeight, 0);
    SetRootPane(root);
    m_source->setFocus();
    return true;
}

bool CQuickEditDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        QString shown = m_text;
        // Only the shown copy is formatted; m_text keeps the caller's text until OK.
        FormatHtml(shown);
        m_source->SetText(shown);
        return true;
    }
    const QString text = m_source->GetHtml();
    // A refused comment puts focus back in the editor and returns false, so the dialog stays open
    // and m_text is unchanged.
    if (IsCommentEditing() && !IsCommentTextAllowed(text)) {
        AfxMessageBox(IDS_COMMENT_TEXT_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        m_source->setFocus();
        return false;
    }
    m_text = text;
    return true;
}
