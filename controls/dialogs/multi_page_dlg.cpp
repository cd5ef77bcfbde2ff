/*
 * Keeps the pages as entries in m_pages. ShowPage hides the shown page and creates the requested
 * page on first use, reparenting it and running its OnInitDialog. It then hooks the page's key
 * presses, fits the page to GetPageRect, focuses it and calls OnPageShown so the subclass can
 * update its selector. On a user selection, the tab and tree subclasses validate the current page,
 * then either revert the selector or show the new entry; m_selecting makes them ignore selector
 * changes they make themselves. OK saves all created pages and calls each page's OnOK; Cancel ends
 * each created page.
 */
#include "controls/dialogs/multi_page_dlg.h"

#include "controls/dialogs/icon_caption.h"
#include "controls/dialogs/ok_cancel_row.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// ---- CPageHelpEvent

CPageHelpEvent::CPageHelpEvent(QWidget* sender, uint32_t senderId)
    : QEvent(eventType())
    , m_sender(sender)
    , m_senderId(senderId)
{
}

QEvent::Type CPageHelpEvent::eventType()
{
    // The type is registered once, on the first call; the function-local static gives every help
    // event the same type id.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// ---- CMultiPageBaseDlg

CMultiPageBaseDlg::CMultiPageBaseDlg(uint32_t dialogId, QWidget* parent)
    : CDialog(dialogId, parent)
{
}

CMultiPageBaseDlg::~CMultiPageBaseDlg()
{
    // The pages belong to the caller; they leave with the dialog's children
    // otherwise.
    for (const QPointer<CDialog>& page : m_created) {
        // Only pages that still exist and are still parented to this dialog are detached, so a
        // page that was reparented elsewhere or deleted is left alone.
        if (page && page->parent() == this) {
            page->removeEventFilter(this);
            page->setParent(nullptr);
        }
    }
}

void CMultiPageBaseDlg::AddPage(CDialog* page, uint32_t titleId, CDialog* parentPage)
{
    AddPage(page, Resources::ResourceLookup::current().text(titleId), parentPage);
}

void CMultiPageBaseDlg::AddPage(CDialog* page, const QString& title, CDialog* parentPage)
{
    CPageInfo info;
    info.page = page;
    info.parentPage = parentPage;
    info.title = title;
    m_pages.push_back(info);
}

void CMultiPageBaseDlg::AddControlPage(const QString& title)
{
    CPageInfo info;
    info.title = title;
    m_pages.push_back(info);
}

void CMultiPageBaseDlg::SetInitialPage(int index)
{
    // Indexes out of range are ignored. An embedded-control entry stores a null page, which
    // ShowStartPage treats as having no initial page.
    if (index >= 0 && index < GetPageCount())
        m_initialPage = m_pages[size_t(index)].page;
}

bool CMultiPageBaseDlg::IsPageCreated(const CDialog* page) const
{
    // Searches in creation order. A page counts as created as soon as createPage records it,
    // before its OnInitDialog runs.
    return std::find(m_created.begin(), m_created.end(), page) != m_created.end();
}

void CMultiPageBaseDlg::createPage(CDialog* page)
{
    page->setParent(this);
    // Qt::Widget turns the page from a top-level dialog into a plain child drawn inside the page
    // area.
    page->setWindowFlags(Qt::Widget);
    // PreparePage runs before the page is recorded and initialised, so the page's look is set
    // before its OnInitDialog runs.
    PreparePage(page);
    m_created.push_back(page);
    page->OnInitDialog();
}

void CMultiPageBaseDlg::hookPage(CDialog* page)
{
    // At most one page is hooked at a time; the previous page stops sending its key presses to
    // eventFilter.
    if (m_hooked)
        m_hooked->removeEventFilter(this);
    m_hooked = page;
    if (page)
        page->installEventFilter(this);
}

// The field the page gave the focus to, else its first field that takes
// the focus by Tab, as a dialog does when it opens; the page itself only
// when it has no such field.
void CMultiPageBaseDlg::focusPage(CDialog* page)
{
    QWidget* target = page->focusWidget();
    // A remembered focus widget is dropped when it is outside the page or disabled.
    if (target && (!page->isAncestorOf(target) || !target->isEnabled()))
        target = nullptr;
    if (!target) {
        // The focus chain is a ring through the window, back to the page.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            // For example, on a page with a disabled edit followed by an enabled button, the edit
            // is skipped and the button gets the focus.
            if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::TabFocusReason);
    else
        page->setFocus(Qt::OtherFocusReason);
}

bool CMultiPageBaseDlg::ShowPage(int index)
{
    // Leaving the shown entry: a created page is hidden, and an embedded-control entry whose
    // activated flag is false stops the switch.
    if (m_current >= 0 && m_current < GetPageCount()) {
        CPageInfo& shown = m_pages[size_t(m_current)];
        if (shown.page) {
            if (IsPageCreated(shown.page))
                shown.page->hide();
        } else if (!shown.activated) {
            return false;
        }
    }
    // An index out of range fails after the shown page has already been hidden; m_current stays
    // unchanged.
    if (index < 0 || index >= GetPageCount())
        return false;
    CPageInfo& entry = m_pages[size_t(index)];
    if (entry.page) {
        CDialog* page = entry.page;
        if (!IsPageCreated(page))
            createPage(page);
        hookPage(page);
        page->setGeometry(GetPageRect());
        page->raise();
        page->show();
        focusPage(page);
    } else {
        // An embedded control's page cannot be activated here; it is tried
        // again the next time.
        entry.activated = false;
        return false;
    }
    // m_current changes only after OnPageShown, so during that call it still holds the previous
    // index.
    OnPageShown(index);
    m_current = index;
    return true;
}

bool CMultiPageBaseDlg::ShowStartPage()
{
    int start = 0;
    // The search runs only when an initial page is set; if that page has no entry, entry 0 is
    // shown.
    for (int i = 0; m_initialPage && i < GetPageCount(); ++i) {
        if (m_pages[size_t(i)].page == m_initialPage) {
            start = i;
            break;
        }
    }
    return ShowPage(start);
}

bool CMultiPageBaseDlg::UpdateAllPages(bool save)
{
    for (const CPageInfo& entry : m_pages) {
        if (!entry.page || !IsPageCreated(entry.page))
            continue;
        if (!entry.page->UpdateData(save)) {
            // The refusing page's index is found by pointer so that page can be brought to the
            // front. The loop stops at the first refusal, so later pages are not updated.
            for (int i = 0; i < GetPageCount(); ++i) {
                if (m_pages[size_t(i)].page == entry.page) {
                    ShowPage(i);
                    break;
                }
            }
            return false;
        }
    }
    return true;
}

bool CMultiPageBaseDlg::CommitAllPages()
{
    if (!UpdateAllPages(true))
        return false;
    // Dropping the hook first means Enter or Escape in a page no longer post OK or Cancel while
    // the pages run OnOK.
    hookPage(nullptr);
    for (const QPointer<CDialog>& page : m_created) {
        if (page)
            page->OnOK();
    }
    return true;
}

void CMultiPageBaseDlg::OnOK()
{
    if (CommitAllPages())
        EndDialog(IDOK);
}

void CMultiPageBaseDlg::OnCancel()
{
    hookPage(nullptr);
    for (const QPointer<CDialog>& page : m_created) {
        if (page)
            page->EndDialog(IDCANCEL);
    }
    EndDialog(IDCANCEL);
}

bool CMultiPageBaseDlg::ValidateCurrentPage()
{
    // Validation applies only after SetValidateOnSwitch(true); an entry without a page object
    // always passes.
    if (!m_validateOnSwitch || m_current < 0 || m_current >= GetPageCount())
        return true;
    CDialog* page = m_pages[size_t(m_current)].page;
    if (!page || page->UpdateData(true))
        return true;
    // The widget that has the focus now gets it back after the current event, by which time the
    // caller has already restored the selector.
    PostFocus(QApplication::focusWidget());
    return false;
}

void CMultiPageBaseDlg::PostShowPage(int index)
{
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            if (ShowPage(index))
                m_current = index;
        },
        Qt::QueuedConnection);
}

void CMultiPageBaseDlg::PostFocus(QWidget* widget)
{
    // The QPointer makes the queued call do nothing if the widget is deleted before the call runs.
    QPointer<QWidget> target = widget;
    QMetaObject::invokeMethod(
        this,
        [target] {
            if (target)
                target->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool CMultiPageBaseDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Escape in the shown page act on the dialog.
    if (m_hooked.Is(watched) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        // Only a bare Enter or Escape counts, with the keypad flag allowed; Ctrl+Enter, for
        // example, goes through to the page. The action is queued and the key is consumed, so the
        // page never receives it.
        if ((enter || escape) && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            QMetaObject::invokeMethod(
                this, [this, enter] { enter ? OnOK() : OnCancel(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}

void CMultiPageBaseDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // The page is refitted after the current event. The check is repeated inside the queued call
    // because m_current may change before it runs.
    if (m_current >= 0 && m_current < GetPageCount() && m_pages[size_t(m_current)].page)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_current >= 0 && m_current < GetPageCount() && m_pages[size_t(m_current)].page)
                    m_pages[size_t(m_current)].page->setGeometry(GetPageRect());
            },
            Qt::QueuedConnection);
}

// ---- CMultiPageTabDlg

CMultiPageTabDlg::CMultiPageTabDlg(uint32_t dialogId, QWidget* parent)
    : CMultiPageBaseDlg(dialogId, parent)
{
}

bool CMultiPageTabDlg::OnInitDialog()
{
    CMultiPageBaseDlg::OnInitDialog();
    m_tab = Item<QTabWidget>(IDC_TAB);
    if (!m_tab) {
        auto* layout = new QVBoxLayout(this);
        m_tab = new QTabWidget(this);
        m_tab->setObjectName(ObjectNameOf(IDC_TAB));
        m_tab->setMinimumSize(360, 260);
        layout->addWidget(m_tab, 1);
        AddOkCancelRow(this, layout);
    }
    m_selecting = true;
    // Each entry gets an empty placeholder tab, in table order, so tab index equals entry index.
    // The pages are laid over the tab body rather than placed inside these tab widgets.
    for (const CPageInfo& entry : m_pages)
        m_tab->addTab(new QWidget, entry.title);
    m_selecting = false;
    connect(m_tab, &QTabWidget::currentChanged, this, &CMultiPageTabDlg::onTabChanged);
    CalcPageRect();
    return true;
}

void CMultiPageTabDlg::CalcPageRect()
{
    if (!m_tab)
        return;
    // Activating the layout first brings the geometry up to date, even before the dialog is shown.
    if (QLayout* layout = this->layout())
        layout->activate();
    QWidget* body = m_tab->currentWidget();
    // The page area is the current tab's body mapped into dialog coordinates; without a body, it
    // is the whole tab widget.
    if (body)
        m_pageRect = QRect(body->mapTo(this, QPoint(0, 0)), body->size());
    else
        m_pageRect = m_tab->geometry();
}

QRect CMultiPageTabDlg::GetPageRect()
{
    CalcPageRect();
    return m_pageRect;
}

void CMultiPageTabDlg::PreparePage(CDialog* page)
{
    // The page lets the tab body show behind its labels and check boxes.
    page->setAutoFillBackground(false);
    if (m_tab) {
        QPalette palette = page->palette();
        // The Window colour is copied from the tab widget so that the page, which does not fill
        // its own background, matches the tab body.
        palette.setColor(QPalette::Window, m_tab->palette().color(QPalette::Window));
        page->setPalette(palette);
    }
}

void CMultiPageTabDlg::OnPageShown(int entry)
{
    // Moves the tab to a page that code has shown; m_selecting keeps onTabChanged from treating
    // the move as a user switch.
    if (m_tab && m_tab->currentIndex() != entry) {
        m_selecting = true;
        m_tab->setCurrentIndex(entry);
        m_selecting = false;
    }
}

void CMultiPageTabDlg::onTabChanged(int index)
{
    if (m_selecting || index == m_current)
        return;
    // When the page refuses its data, the tab is put back on m_current; the flag keeps that revert
    // from re-entering this handler.
    if (!ValidateCurrentPage()) {
        m_selecting = true;
        m_tab->setCurrentIndex(m_current);
        m_selecting = false;
        return;
    }
    ShowPage(index);
}

// ---- CMultiPageTreeDlg

CMultiPageTreeDlg::CMultiPageTreeDlg(uint32_t dialogId, QWidget* parent)
    : CMultiPageBaseDlg(dialogId, parent)
{
}

bool CMultiPageTreeDlg::OnInitDialog()
{
    CMultiPageBaseDlg::OnInitDialog();
    m_tree = Item<QTreeWidget>(IDC_TREE);
    m_caption = Item<CIconCaption>(IDC_CAPTION);
    m_frame = GetDlgItem(IDC_PAGE_FRAME);
    if (!m_tree) {
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        m_tree = new QTreeWidget(this);
        m_tree->setObjectName(ObjectNameOf(IDC_TREE));
        m_tree->setHeaderHidden(true);
        m_tree->setFixedWidth(170);
        row->addWidget(m_tree);
        auto* column = new QVBoxLayout;
        m_caption = new CIconCaption(this);
        m_caption->setObjectName(ObjectNameOf(IDC_CAPTION));
        m_caption->setFixedHeight(24);
        column->addWidget(m_caption);
        auto* frame = new QFrame(this);
        frame->setObjectName(ObjectNameOf(IDC_PAGE_FRAME));
        frame->setMinimumSize(360, 260);
        m_frame = frame;
        column->addWidget(frame, 1);
        row->addLayout(column, 1);
        layout->addLayout(row, 1);
        auto* buttons = AddOkCancelRow(this, layout);
        auto* help = buttons->addButton(QDialogButtonBox::Help);
        help->setObjectName(ObjectNameOf(IDC_HELP_BUTTON));
    }
    if (QPushButton* help = Item<QPushButton>(IDC_HELP_BUTTON))
        connect(help, &QPushButton::clicked, this, &CMultiPageTreeDlg::OnHelp);
    if (m_caption) {
        // Caption colours: Base-coloured text on a gradient from Dark to Button, with no raised
        // frame.
        const QPalette system = QApplication::palette(m_caption);
        m_caption->m_crText = system.color(QPalette::Base);
        m_caption->m_crFace = system.color(QPalette::Button);
        m_caption->m_crGradientLeft = system.color(QPalette::Dark);
        m_caption->m_crGradientRight = system.color(QPalette::Button);
        m_caption->m_bRaisedFrame = false;
    }
    m_selecting = true;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPageInfo& entry = m_pages[i];
        QTreeWidgetItem* parentItem = nullptr;
        if (entry.parentPage) {
            // Searches backwards from this entry for the parent page, so a parent must be added
            // before its children. An entry whose parent is not found becomes a top-level item.
            for (size_t j = i; j-- > 0;) {
                if (m_pages[j].page == entry.parentPage) {
                    parentItem = m_pages[j].treeItem;
                    break;
                }
            }
        }
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
        item->setText(0, entry.title);
        // The entry index is stored on the item so that onSelectionChanged can map an item back to
        // m_pages.
        item->setData(0, Qt::UserRole, int(i));
        entry.treeItem = item;
    }
    if (m_bExpandAll) {
        m_tree->setCurrentItem(nullptr);
        // Only items that have children are expanded, down through every level.
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            if (m_tree->topLevelItem(i)->childCount() > 0)
                expandTreeItem(m_tree->topLevelItem(i));
        }
    }
    m_selecting = false;
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CMultiPageTreeDlg::onSelectionChanged);
    ShowStartPage();
    return true;
}

void CMultiPageTreeDlg::expandTreeItem(QTreeWidgetItem* item)
{
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->childCount() > 0)
            expandTreeItem(item->child(i));
    }
}

QRect CMultiPageTreeDlg::GetPageRect()
{
    if (!m_frame)
        return {};
    if (QLayout* layout = this->layout())
        layout->activate();
    return QRect(m_frame->mapTo(this, QPoint(0, 0)), m_frame->size());
}

void CMultiPageTreeDlg::OnPageShown(int entry)
{
    const CPageInfo& info = m_pages[size_t(entry)];
    if (m_tree && info.treeItem && m_tree->currentItem() != info.treeItem) {
        m_selecting = true;
        m_tree->setCurrentItem(info.treeItem);
        m_selecting = false;
    }
    if (m_caption)
        m_caption->setText(info.title);
}

void CMultiPageTreeDlg::onSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_selecting || !current)
        return;
    if (!ValidateCurrentPage()) {
        m_selecting = true;
        m_tree->setCurrentItem(previous);
        m_selecting = false;
        return;
    }
    // For example, clicking entry 3's item while entry 1 is shown clears the caption and queues
    // ShowPage(3); OnPageShown then sets the caption to entry 3's title.
    const int index = current->data(0, Qt::UserRole).toInt();
    if (index != m_current) {
        if (m_caption)
            m_caption->setText(QString());
        PostShowPage(index);
    }
}

void CMultiPageTreeDlg::OnHelp()
{
    if (m_current < 0 || m_current >= GetPageCount() || !m_pages[size_t(m_current)].page)
        return;
    // The help event is sent synchronously to the shown page and carries this dialog and its id.
    // Entries without a page object get no event.
    CPageHelpEvent help(this, GetDialogId());
    QCoreApplication::sendEvent(m_pages[size_t(m_current)].page, &help);
}
