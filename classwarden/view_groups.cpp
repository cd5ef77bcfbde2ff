/*
 * Shows the document's user groups in a list and, for the selected group, its settings and three
 * check lists of users, courses and exams. As ShowGroup builds the check lists, item i stands for
 * entry i of the matching document array, and StoreGroup writes the ticks back by that same index.
 * Selecting another group stores the current one first and then shows the new one. m_filling is
 * set while the lists are filled, which keeps those fills from counting as user edits. Editing is
 * allowed only while a configuration is loaded and the lists are not kept in a database.
 */
#include "classwarden/view_groups.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/the_doc.h"
#include "controls/widgets/line_input_dlg.h"
#include "platform/classlib/dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

using namespace Classwarden;

namespace {
// Ids of the label controls; the editable controls use ids from the shared id header.
enum : uint32_t {
    kGroupLabel = 101, kDescriptionLabel = 102, kUsersLabel = 103, kCoursesLabel = 104, kExamsLabel = 105,
    kAltLangLabel = 106,
};
// The last name, a comma and a blank, the first name.
constexpr uint32_t kNameDisplay = 3;
const QString kAllGroups = QStringLiteral("ALL");

// Creates a child widget whose object name comes from the control id that the page layout refers
// to.
template<class T>
T* make(QWidget* parent, uint32_t id)
{
    auto* widget = new T(parent);
    widget->setObjectName(CDialog::ObjectNameOf(id));
    return widget;
}

QListWidget* makeCheckList(QWidget* parent, uint32_t id)
{
    auto* list = make<QListWidget>(parent, id);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void addChecked(QListWidget* list, const QString& text, bool checked)
{
    // The item can be checked and selected but not edited, so only its check state can change.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
} // namespace

CViewGroups::CViewGroups(QWidget* parent)
    : CFormViewWC(kPageForm[PageGroups], IDS_PAGE_TITLE_FIRST + PageGroups, parent)
{
    make<QLabel>(this, kGroupLabel);
    m_groups = make<QListWidget>(this, kGroupList);
    make<QLabel>(this, kDescriptionLabel);
    m_description = make<QLineEdit>(this, kDescription);
    make<QLabel>(this, kAltLangLabel);
    m_altLangFolder = make<QLineEdit>(this, kAltLangFolder);
    m_testMode = make<QCheckBox>(this, kTestMode);
    m_noGroupSelect = make<QCheckBox>(this, kNoGroupSelect);
    m_teamwork = make<QCheckBox>(this, kTeamwork);
    make<QLabel>(this, kUsersLabel);
    m_users = makeCheckList(this, kUserList);
    make<QLabel>(this, kCoursesLabel);
    m_courses = makeCheckList(this, kCourseList);
    make<QLabel>(this, kExamsLabel);
    m_exams = makeCheckList(this, kExamList);

    // currentRowChanged also fires while UpdateData refills the list; m_filling and the signal
    // blocker keep that from reaching SelectGroup.
    connect(m_groups, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling)
            SelectGroup(row);
    });
    // Rebuilding the check lists emits itemChanged; m_filling keeps those signals from marking the
    // document.
    for (QListWidget* list : {m_courses, m_exams, m_users}) {
        connect(list, &QListWidget::itemChanged, this, [this] {
            if (!m_filling)
                SetModified();
        });
    }
    for (QLineEdit* edit : {m_description, m_altLangFolder}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    }
    for (QCheckBox* box : {m_testMode, m_noGroupSelect, m_teamwork}) {
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    }

    OnCommand(ID_GROUP_NEW, [this] { OnNewGroup(); });
    OnUpdateCommand(ID_GROUP_NEW, [this](CCmdUI& ui) { ui.Enable(CanEdit()); });
    OnCommand(ID_GROUP_DELETE, [this] { OnDeleteGroup(); });
    OnUpdateCommand(ID_GROUP_DELETE, [this](CCmdUI& ui) { ui.Enable(CanEdit() && m_current >= 0); });
}

CViewGroups::~CViewGroups() = default;

void CViewGroups::AddPageLayout(Layout::Pane& root)
{
    // The top 40 % holds the group list at 35 % of the width and the settings at 65 %; the three
    // check lists share the bottom 60 % in thirds.
    auto top = NewPane(Layout::Horizontal, 8);
    auto left = NewPane(Layout::Vertical, 2);
    left->AddItem(kGroupLabel, Layout::FixedHeight);
    left->AddItem(kGroupList, Layout::Flexible);
    auto right = NewPane(Layout::Vertical, 2);
    for (uint32_t id : {uint32_t(kDescriptionLabel), uint32_t(kDescription), uint32_t(kAltLangLabel),
                        uint32_t(kAltLangFolder), uint32_t(kTestMode), uint32_t(kNoGroupSelect), uint32_t(kTeamwork)})
        right->AddItem(id, Layout::FixedHeight);
    top->AddPane(left, Layout::PercentWidth, 35);
    top->AddPane(right, Layout::PercentWidth, 65);
    auto bottom = NewPane(Layout::Horizontal, 8);
    for (auto [label, list] : {std::pair{uint32_t(kUsersLabel), uint32_t(kUserList)},
                               std::pair{uint32_t(kCoursesLabel), uint32_t(kCourseList)},
                               std::pair{uint32_t(kExamsLabel), uint32_t(kExamList)}}) {
        auto column = NewPane(Layout::Vertical, 2);
        column->AddItem(label, Layout::FixedHeight);
        column->AddItem(list, Layout::Flexible);
        bottom->AddPane(column, Layout::PercentWidth, 33);
    }
    root.AddPane(top, Layout::PercentHeight, 40);
    root.AddPane(bottom, Layout::PercentHeight, 60);
}

bool CViewGroups::CanEdit() const
{
    const CTheDoc* doc = GetTheDoc();
    return doc && doc->HasConfig() && !doc->AreListsInDatabase();
}

void CViewGroups::SetModified()
{
    if (CTheDoc* doc = GetTheDoc())
        doc->SetModifiedFlag(true);
}

bool CViewGroups::UpdateData(bool saveAndValidate)
{
    CTheDoc* doc = GetTheDoc();
    if (!doc)
        return true;
    // A store writes the selected group back only when editing is allowed, and it never refuses.
    if (saveAndValidate) {
        if (CanEdit())
            StoreGroup();
        return true;
    }
    m_filling = true;
    {
        const QSignalBlocker block(m_groups);
        m_groups->clear();
        for (const CUserGroup* group : doc->GetGroups())
            m_groups->addItem(group->m_strName);
        // Every reload selects the first group, or none when there are no groups; the previous
        // selection is not kept.
        m_current = doc->GetGroups().IsEmpty() ? -1 : 0;
        m_groups->setCurrentRow(m_current);
    }
    m_filling = false;
    const bool editable = CanEdit();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_users, m_courses, m_exams, m_testMode, m_noGroupSelect,
                                                           m_teamwork, m_description, m_altLangFolder})
        widget->setEnabled(editable);
    ShowGroup();
    return true;
}

void CViewGroups::ShowGroup()
{
    CTheDoc* doc = GetTheDoc();
    if (!doc)
        return;
    m_filling = true;
    // An index out of range shows no group: every box is unticked and the fields are empty.
    const CUserGroup* group = m_current >= 0 && m_current < doc->GetGroups().GetSize()
                                  ? doc->GetGroups().GetAt(m_current)
                                  : nullptr;
    m_users->clear();
    m_courses->clear();
    m_exams->clear();
    for (const CUser* user : doc->GetUsers()) {
        // Membership compares group names without case, so a user in "staff" is ticked for the
        // group "Staff".
        addChecked(m_users, user->GetDisplayName(kNameDisplay),
                   group && user->m_strMemberOf.compare(group->m_strName, Qt::CaseInsensitive) == 0);
    }
    for (const CContent* course : doc->GetCourses()) {
        // A course or exam is listed by its title, or by its name when the title is empty.
        addChecked(m_courses, course->m_strTitle.isEmpty() ? course->m_strName : course->m_strTitle,
                   group && group->IsCourseRegistered(course->m_strName));
    }
    for (const CContent* exam : doc->GetExams()) {
        addChecked(m_exams, exam->m_strTitle.isEmpty() ? exam->m_strName : exam->m_strTitle,
                   group && group->IsExamRegistered(exam->m_strName));
    }
    if (!group) {
        m_description->clear();
        m_altLangFolder->clear();
        m_testMode->setChecked(false);
        m_noGroupSelect->setChecked(false);
        m_teamwork->setChecked(false);
    } else {
        m_description->setText(group->m_strDescription);
        m_altLangFolder->setText(group->m_strAltLangFolder);
        m_testMode->setChecked(group->m_bTestMode);
        m_noGroupSelect->setChecked(group->m_bNoGroupSelect);
        m_teamwork->setChecked(group->m_bTeamwork);
    }
    m_filling = false;
}

void CViewGroups::StoreGroup()
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || m_current < 0 || m_current >= doc->GetGroups().GetSize())
        return;
    CUserGroup* group = doc->GetGroups().GetAt(m_current);
    bool changed = false;
    // Assigns only a differing value and records that a change happened, so an unchanged group
    // does not mark the document.
    const auto set = [&changed](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    set(group->m_strDescription, m_description->text());
    set(group->m_strAltLangFolder, m_altLangFolder->text());
    set(group->m_bTestMode, m_testMode->isChecked());
    set(group->m_bNoGroupSelect, m_noGroupSelect->isChecked());
    set(group->m_bTeamwork, m_teamwork->isChecked());

    const auto registrations = [&](QListWidget* list, const CContentArray& entries, bool exams) {
        // Walks only as far as both the list and the array reach, relying on item i standing for
        // entry i.
        for (int i = 0; i < list->count() && i < entries.GetSize(); ++i) {
            const QString& name = entries.GetAt(i)->m_strName;
            const bool ticked = list->item(i)->checkState() == Qt::Checked;
            const bool registered = exams ? group->IsExamRegistered(name) : group->IsCourseRegistered(name);
            if (ticked == registered)
                continue;
            changed = true;
            if (ticked)
                exams ? group->RegisterExam(name) : group->RegisterCourse(name);
            else
                exams ? group->UnregisterExam(name) : group->UnregisterCourse(name);
        }
    };
    registrations(m_courses, doc->GetCourses(), false);
    registrations(m_exams, doc->GetExams(), true);

    CUserArray& users = doc->GetUsers();
    for (int i = 0; i < m_users->count() && i < users.GetSize(); ++i) {
        CUser* user = users.GetAt(i);
        // A tick moves the user into this group, out of any other; an untick removes only
        // membership of this very group, so a user in another group stays there.
        if (m_users->item(i)->checkState() == Qt::Checked)
            set(user->m_strMemberOf, group->m_strName);
        else if (user->m_strMemberOf == group->m_strName)
            set(user->m_strMemberOf, QString());
    }
    if (changed)
        SetModified();
}

void CViewGroups::SelectGroup(int index)
{
    // Reselecting the current group does nothing, so nothing is stored or refilled.
    if (index == m_current)
        return;
    if (CanEdit())
        StoreGroup();
    m_current = index;
    // The blocker stops setCurrentRow from calling back into this method.
    if (m_groups->currentRow() != index) {
        const QSignalBlocker block(m_groups);
        m_groups->setCurrentRow(index);
    }
    ShowGroup();
}

void CViewGroups::OnNewGroup()
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || !CanEdit())
        return;
    QString name;
    // Cancel or an empty name adds nothing.
    if (!ShowLineInputDialog(0, IDS_NEW_GROUP_PROMPT, name, this) || name.isEmpty())
        return;
    // Edits to the shown group are stored before AddGroup changes the array.
    StoreGroup();
    const qsizetype index = doc->AddGroup(name);
    if (index < 0)
        return;
    doc->UpdateAllViews(this, kHintReload);
    // UpdateData(false) rebuilds the group list and selects the first group; SelectGroup then
    // moves to the new group, or does nothing if the new group is the first.
    UpdateData(false);
    SelectGroup(int(index));
}

void CViewGroups::OnDeleteGroup()
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || !CanEdit() || m_current < 0)
        return;
    // The shown group's edits are stored before it is deleted.
    StoreGroup();
    doc->DeleteGroup(m_current);
}
