/*
 * Edits a list of numbered profile entries. The entries live in m_entries, and m_current indexes
 * the one whose values the fields show; -1 means there is none. Each action that changes the
 * selection or the order first writes the fields back into the current entry (TakeFields), then
 * makes its change, then refreshes the fields, the list and the buttons. On save, DoDataExchange
 * clears the section and writes the entries as numbers 1 to n. CLessonDlg supplies the form, the
 * button wiring, the lesson entries and the file browse.
 */
#include "framework/widgets/ini_menu_dlg.h"

#include "ui_lesson_dlg.h"

#include "framework/widgets/menu_button.h"
#include "platform/classlib/message_box.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

CIniMenuDlg::CIniMenuDlg(uint32_t dialogId, const QString& profileKey, QWidget* parent)
    : CDialog(dialogId, parent)
    , m_profileKey(profileKey)
{
}

CIniMenuDlg::~CIniMenuDlg() = default;

QListWidget* CIniMenuDlg::List() const
{
    return Item<QListWidget>(IDC_LIST);
}

CFolderButton* CIniMenuDlg::FolderButton() const
{
    return Item<CFolderButton>(IDC_FOLDER_BUTTON);
}

void CIniMenuDlg::EnableItem(uint32_t controlId, bool enable)
{
    if (QWidget* widget = GetDlgItem(controlId))
        widget->setEnabled(enable);
}

QString CIniMenuDlg::GetFieldText(uint32_t controlId) const
{
    const auto* edit = Item<QLineEdit>(controlId);
    return edit ? edit->text() : QString();
}

void CIniMenuDlg::SetFieldText(uint32_t controlId, const QString& text)
{
    if (auto* edit = Item<QLineEdit>(controlId))
        edit->setText(text);
}

bool CIniMenuDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CFolderButton* button = FolderButton()) {
        // The folder button works on the command field as its buddy.
        button->SetBuddy(Item<QLineEdit>(CLessonInfo::IDC_COMMAND));
        button->PreSubclassWindow();
    }
    m_entries.clear();
    // Entries load as 1, 2, 3 and so on until the first number that fails to load; a gap ends the
    // list.
    for (int number = 1;; ++number) {
        std::unique_ptr<CIniInfo> info = CreateInfo();
        if (!info->LoadEntry(number))
            break;
        m_entries.push_back(std::move(info));
    }
    m_current = m_entries.empty() ? -1 : 0;
    ShowCurrent();
    FillList();
    UpdateButtons();
    return true;
}

void CIniMenuDlg::TakeFields()
{
    if (m_current >= 0 && m_current < int(m_entries.size()))
        m_entries[size_t(m_current)]->ReadFromDialog(*this);
}

void CIniMenuDlg::ShowCurrent()
{
    if (m_current >= 0 && m_current < int(m_entries.size()))
        m_entries[size_t(m_current)]->ShowInDialog(*this);
    else
        ClearEditFields();
}

void CIniMenuDlg::FillList()
{
    QListWidget* list = List();
    if (!list)
        return;
    // m_filling makes OnSelect ignore the currentRowChanged signals that clear and addItem raise.
    m_filling = true;
    list->clear();
    for (const auto& entry : m_entries)
        list->addItem(ListText(*entry));
    // A current of -1 leaves no row selected.
    list->setCurrentRow(m_current);
    m_filling = false;
}

void CIniMenuDlg::OnSelect(int index)
{
    if (m_filling || index == m_current || index < 0 || index >= int(m_entries.size()))
        return;
    // The fields are saved into the old entry before the new one replaces them.
    TakeFields();
    m_current = index;
    ShowCurrent();
    UpdateButtons();
}

void CIniMenuDlg::OnTitleEdited()
{
    // Saving the title first lets the list show it at once.
    TakeFields();
    FillList();
}

void CIniMenuDlg::OnNew()
{
    // The current fields are saved first, because BrowseCommand overwrites them.
    TakeFields();
    if (!BrowseCommand())
        return;
    std::unique_ptr<CIniInfo> info = CreateInfo();
    // The new entry takes the values BrowseCommand just put into the fields, so the fields already
    // show it and no ShowCurrent is needed.
    info->ReadFromDialog(*this);
    m_entries.push_back(std::move(info));
    m_current = int(m_entries.size()) - 1;
    FillList();
    UpdateButtons();
}

void CIniMenuDlg::OnDelete()
{
    if (m_current < 0 || m_current >= int(m_entries.size()))
        return;
    // No TakeFields here: edits to the deleted entry are dropped.
    m_entries.erase(m_entries.begin() + m_current);
    if (m_entries.empty()) {
        m_current = -1;
        // Delete becomes disabled, so focus moves to OK.
        FocusOkFrom(IDC_DELETE);
    } else {
        // For example, deleting index 0 of 3 keeps current at 0 (the next entry), and deleting
        // index 2 makes it 1.
        m_current = std::max(0, m_current - 1);
    }
    ShowCurrent();
    FillList();
    UpdateButtons();
}

void CIniMenuDlg::Swap(int other)
{
    // Up at the first entry gives other -1, and Down at the last gives size; both return without
    // change.
    if (m_current < 0 || other < 0 || other >= int(m_entries.size()))
        return;
    TakeFields();
    // Only the pointers swap, so the fields still show the same entry, now at index other.
    std::swap(m_entries[size_t(m_current)], m_entries[size_t(other)]);
    m_current = other;
    FillList();
    UpdateButtons();
}

void CIniMenuDlg::OnUp()
{
    Swap(m_current - 1);
    // At the top Up becomes disabled, so focus moves off it.
    if (m_current == 0)
        FocusOkFrom(IDC_UP);
}

void CIniMenuDlg::OnDown()
{
    Swap(m_current + 1);
    if (m_current == int(m_entries.size()) - 1)
        FocusOkFrom(IDC_DOWN);
}

void CIniMenuDlg::FocusOkFrom(uint32_t controlId)
{
    QWidget* from = GetDlgItem(controlId);
    QWidget* ok = GetDlgItem(IDOK);
    // Focus moves only if the button had it, or while the dialog is not yet visible.
    if (ok && (!from || from->hasFocus() || !isVisible()))
        ok->setFocus();
}

bool CIniMenuDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate)
        return true;
    TakeFields();
    // The section is cleared first, so numbers past the new count disappear: with 5 stored and 3
    // left, entries 4 and 5 go.
    CreateInfo()->ClearSection();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i]->SaveEntry(int(i) + 1);
    return true;
}

CLessonDlg::CLessonDlg(const QString& profileKey, QWidget* parent)
    : CIniMenuDlg(IDD, profileKey, parent)
    , m_ui(std::make_unique<Ui::LessonDlg>())
{
    m_ui->setupUi(this);
    for (QLabel* label : {m_ui->lessonsLabel, m_ui->titleLabel, m_ui->commandLabel})
        label->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id401, &QListWidget::currentRowChanged, this, &CLessonDlg::OnSelect);
    connect(m_ui->id151, &QLineEdit::editingFinished, this, &CLessonDlg::OnTitleEdited);
    connect(m_ui->id201, &QPushButton::clicked, this, &CLessonDlg::OnNew);
    connect(m_ui->id202, &QPushButton::clicked, this, &CLessonDlg::OnDelete);
    connect(m_ui->id203, &QPushButton::clicked, this, &CLessonDlg::OnUp);
    connect(m_ui->id204, &QPushButton::clicked, this, &CLessonDlg::OnDown);
    connect(m_ui->id1, &QPushButton::clicked, this, &CLessonDlg::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &CLessonDlg::OnCancel);
}

CLessonDlg::~CLessonDlg() = default;

void CLessonDlg::UpdateButtons()
{
    const int current = GetCurrent();
    const bool any = current >= 0;
    EnableItem(IDC_UP, current > 0);
    // Down is enabled only when the current entry is not the last.
    EnableItem(IDC_DOWN, any && current < int(GetEntries().size()) - 1);
    for (uint32_t id : {IDC_DELETE, IDC_LIST, CLessonInfo::IDC_TITLE, CLessonInfo::IDC_COMMAND, IDC_FOLDER_BUTTON})
        EnableItem(id, any);
}

void CLessonDlg::ClearEditFields()
{
    SetFieldText(CLessonInfo::IDC_TITLE, QString());
    SetFieldText(CLessonInfo::IDC_COMMAND, QString());
}

bool CLessonDlg::BrowseCommand()
{
    FileNameRequest request;
    request.open = true;
    request.title = LoadResourceString(1039, QStringLiteral("Select file name"));
    QString path;
    if (!MessageBoxPresenter::current().AskFileName(this, request, path))
        return false;
    SetFieldText(CLessonInfo::IDC_COMMAND, path);
    // For example, the path "C:/x/Intro.les" gives the title "&Intro".
    SetFieldText(CLessonInfo::IDC_TITLE, u'&' + QFileInfo(path).completeBaseName());
    return true;
}

std::unique_ptr<CIniInfo> CLessonDlg::CreateInfo() const
{
    return std::make_unique<CLessonInfo>(GetProfileKey());
}

QString CLessonDlg::ListText(const CIniInfo& info) const
{
    // The cast holds because CreateInfo makes only CLessonInfo entries.
    return static_cast<const CLessonInfo&>(info).m_strTitle;
}
