/*
 * Builds the dockable pane's toolbar, search field and tree. The tree is filled from the document
 * as one flat list, and each item's level gives its depth: the root at 0, groups at 1, the
 * headings at 2, and users, courses or exams at 3. Typing in the search field filters the tree,
 * and focus given to the pane goes on to the tree. Fill replaces every item, while
 * UpdateUserImages and ExpandAll change images or flags in place and repaint.
 */
#include "reporter/content_pane.h"

#include "controls/widgets/content_tool_bar.h"
#include "reporter/core/cell_texts.h"
#include "reporter/core/result_table.h"
#include "reporter/reporter_ids.h"
#include "reporter/the_doc.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Item images: each is followed in the strip by its variant for an
// expanded parent or a selected leaf.
constexpr int kImageNoData = 0;
constexpr int kImageRoot = 2;
constexpr int kImageGroup = 4;
constexpr int kImageUsers = 6;
constexpr int kImageUser = 8;
constexpr int kImageCourses = 10;
constexpr int kImageCourse = 12;
constexpr int kImageExams = 14;
constexpr int kImageExam = 16;

// Appends an item to the end of the tree with its saved flags equal to its flags, and returns it.
// The tree owns the item, so the pointer is usable only while the tree keeps it.
CTouchTreeItem* addItem(CTouchTreeModel& tree, const QString& text, int level, int kind, void* data, int image,
                        uint32_t flags)
{
    auto item = std::make_unique<CTouchTreeItem>();
    item->m_text = text;
    item->m_level = level;
    item->m_kind = kind;
    item->m_data = data;
    item->m_image = image;
    item->m_flags = item->m_savedFlags = flags;
    CTouchTreeItem* added = item.get();
    tree.AddItem(std::move(item));
    return added;
}

} // namespace

CContentPane::CContentPane(QWidget* owner, QWidget* parent)
    : QDockWidget(ResourceText(IDS_CONFIGURATION_PANE, QStringLiteral("Configuration")), parent)
{
    setObjectName(QStringLiteral("pane%1").arg(ID_VIEW_CONFIGURATION));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    m_toolBar = new CContentToolBar(body);
    m_toolBar->LoadToolBar(IDR_CONTENT_TOOLBAR);
    m_toolBar->SetOwner(owner);
    m_toolBar->setMovable(false);
    layout->addWidget(m_toolBar);

    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("id%1").arg(kSearchId));
    m_search->setPlaceholderText(ResourceText(IDS_SEARCH_CUE, QStringLiteral("Search...")));
    m_search->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    layout->addWidget(m_search);

    m_tree = new CReporterContent(body);
    m_tree->CreateTree(body, kTreeId);
    m_tree->Initialize(IDB_CONTENT_IMAGES);
    m_tree->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_tree, 1);
    setWidget(body);
    resize(200, 200);

    // Each change of the text refilters at once, and focus goes back to the field so that typing
    // continues there.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_tree->SetFilter(text);
        m_search->setFocus();
    });
}

void CContentPane::focusInEvent(QFocusEvent* event)
{
    QDockWidget::focusInEvent(event);
    m_tree->setFocus();
}

void CContentPane::Fill(CTheDoc& document, bool courses)
{
    CTouchTreeModel& tree = *m_tree;
    const CTouchTreeItem* selected = tree.GetItem(tree.GetSelection());
    // Only the data pointer is kept, because every item is deleted below. It is compared with the
    // new groups' pointers and never dereferenced. A heading carries its group as data, so a
    // selected heading brings back its group's item.
    void* remembered = selected ? selected->m_data : nullptr;
    // Filling says nothing to the document: the old items are gone.
    tree.SetNotifier(nullptr);
    tree.DeleteAllItems();

    addItem(tree, ResourceText(IDS_GROUPS, QStringLiteral("Groups")), 0, ContentItem::Root, nullptr, kImageRoot,
            TTI_SHOWN | TTI_HASCHILDREN | TTI_EXPANDED);
    int reselect = -1;
    for (CUserGroup* group : document.Groups()) {
        CTouchTreeItem* item =
            addItem(tree, group->m_strName, 1, ContentItem::Group, group, kImageGroup, TTI_SHOWN | TTI_HASCHILDREN);
        // The remembered group is expanded and its index noted. The selection is set only after
        // all items exist.
        if (remembered && remembered == group) {
            item->m_flags |= TTI_EXPANDED;
            reselect = tree.IndexOf(item);
        }
        addItem(tree, ResourceText(IDS_USERS, QStringLiteral("Users")), 2, ContentItem::UsersHeading, group, kImageUsers,
                TTI_SHOWN | TTI_HASCHILDREN);
        QList<CUser*> users;
        document.GetGroupUsers(users, group->m_strName);
        // A user for whom the document has no data gets the no-data image. UpdateUserImages can
        // change that later without a rebuild.
        for (CUser* user : users)
            addItem(tree, CResultTableBuilder::DisplayName(*user), 3, ContentItem::User, user,
                    document.HasData(user) ? kImageUser : kImageNoData, TTI_SHOWN);
        if (courses) {
            addItem(tree, ResourceText(IDS_COURSES, QStringLiteral("Courses")), 2, ContentItem::CoursesHeading, group,
                    kImageCourses, TTI_SHOWN | TTI_HASCHILDREN);
            // Only the group's courses are listed here, and only its exams in the other branch. An
            // entry without a manifest gets the no-data image.
            for (CContent* course : document.GetGroupContents(group->m_strName, true, false))
                addItem(tree, course->m_strTitle, 3, ContentItem::Course, course,
                        course->ManifestExists() ? kImageCourse : kImageNoData, TTI_SHOWN);
        } else {
            addItem(tree, ResourceText(IDS_EXAMS, QStringLiteral("Exams")), 2, ContentItem::ExamsHeading, group,
                    kImageExams, TTI_SHOWN | TTI_HASCHILDREN);
            for (CContent* exam : document.GetGroupContents(group->m_strName, false, true))
                addItem(tree, exam->m_strTitle, 3, ContentItem::Exam, exam,
                        exam->ManifestExists() ? kImageExam : kImageNoData, TTI_SHOWN);
        }
    }
    if (reselect >= 0)
        tree.SetSelection(reselect);
    tree.UpdateScrollBar(true);
    m_tree->viewport()->update();
    // The document becomes the notifier only now, so the deletions, insertions and reselection
    // above send it nothing.
    tree.SetNotifier(&document);
}

void CContentPane::UpdateUserImages(const CTheDoc& document)
{
    CTouchTreeModel& tree = *m_tree;
    // Walks every item and changes only the users' images, so the selection and the expanded flags
    // stay as they are.
    for (int i = 0; i < tree.GetItemCount(); ++i) {
        CTouchTreeItem* item = tree.GetItem(i);
        if (item->m_kind == ContentItem::User)
            item->m_image = document.HasData(static_cast<const CUser*>(item->m_data)) ? kImageUser : kImageNoData;
    }
    m_tree->viewport()->update();
}

void CContentPane::ExpandAll(bool expand)
{
    CTouchTreeModel& tree = *m_tree;
    for (int i = 0; i < tree.GetItemCount(); ++i) {
        CTouchTreeItem* item = tree.GetItem(i);
        // Only items flagged as having children change. The scroll bar and horizontal extent are
        // recomputed afterwards because the number of visible rows changes.
        if (!(item->m_flags & TTI_HASCHILDREN))
            continue;
        if (expand)
            item->m_flags |= TTI_EXPANDED;
        else
            item->m_flags &= ~TTI_EXPANDED;
    }
    tree.UpdateScrollBar(true);
    tree.UpdateHorizontalExtent();
    m_tree->viewport()->update();
}
