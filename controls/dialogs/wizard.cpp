/*
 * Implements a wizard as one dialog. A stacked widget holds the caller's pages, a header band sits
 * above inner pages, a watermark label sits beside outer pages, and a Back, Next, Finish, Cancel
 * row runs along the bottom. A button press asks the active page for a target id, which the page
 * takes from the sheet's inherited page order. goTo then shows the page with that template id, or
 * the neighbour in the order of addition when the id is 0. SetActivePage refreshes the chrome and
 * creates the page on its first showing. A page's OnInitDialog queues OnPageReady, which runs the
 * page's task and may move the wizard on by itself.
 */
#include "controls/dialogs/wizard.h"

#include <algorithm>

#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// String id 0 means no text, so the lookup is skipped and the result is an empty string.
QString resourceString(uint32_t id)
{
    return id == 0 ? QString() : Resources::ResourceLookup::current().text(id);
}

// Returns a null pixmap for id 0, for a bitmap the current resources lack, or for bytes Qt cannot
// decode. Callers test isNull to leave the picture out.
QPixmap bitmapResource(uint32_t id)
{
    QPixmap picture;
    if (id == 0)
        return picture;
    if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(id), Resources::Type::Bitmap))
        picture.loadFromData(*bytes);
    return picture;
}

} // namespace

// The white band above inner pages: title, subtitle and the header picture.
class CWizardHeader : public QWidget
{
public:
    // With a line spacing of 16 the band is max(58, 40 + 32) = 72 pixels tall; smaller fonts still
    // get 58.
    explicit CWizardHeader(QWidget* parent) : QWidget(parent)
    {
        // Room for the title and two lines of subtitle in the dialog's font.
        setFixedHeight(std::max(58, 40 + 2 * fontMetrics().lineSpacing()));
    }
    QString title;
    QString subtitle;
    QPixmap picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        int right = width() - 8;
        if (!picture.isNull()) {
            // A picture taller than the band less 8 pixels is scaled down to that height with its
            // aspect kept; a smaller one is drawn as it is. Either way it is centred vertically at
            // the right edge, and right then marks where the text must stop.
            const QPixmap scaled = picture.height() > height() - 8
                                       ? picture.scaledToHeight(height() - 8, Qt::SmoothTransformation)
                                       : picture;
            right -= scaled.width();
            painter.drawPixmap(right, (height() - scaled.height()) / 2, scaled);
            right -= 8;
        }
        painter.setPen(palette().color(QPalette::Text));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        // The title is bold on one line from x 22, and the wrapped subtitle is indented to x 44
        // below it. Both stop 8 pixels before the picture, or before the right margin when there
        // is no picture.
        painter.drawText(QRect(22, 10, right - 22, 18), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        painter.setFont(font());
        painter.drawText(QRect(44, 30, right - 44, height() - 32), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         subtitle);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// ---- CWizardSheet

CWizardSheet::CWizardSheet(QWidget* parent)
    : CDialog(0, parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_headerBand = new CWizardHeader(this);
    outer->addWidget(m_headerBand);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    m_watermarkLabel = new QLabel(this);
    m_watermarkLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_watermarkLabel->setAutoFillBackground(true);
    body->addWidget(m_watermarkLabel);
    m_stack = new QStackedWidget(this);
    m_stack->setContentsMargins(11, 11, 11, 11);
    body->addWidget(m_stack, 1);
    outer->addLayout(body, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(11, 8, 11, 11);
    buttons->addStretch(1);
    m_back = new QPushButton(tr("< &Back"), this);
    m_next = new QPushButton(tr("&Next >"), this);
    m_finish = new QPushButton(tr("Finish"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_back->setObjectName(ObjectNameOf(12323));
    m_next->setObjectName(ObjectNameOf(12324));
    m_finish->setObjectName(ObjectNameOf(ID_WIZFINISH));
    m_cancel->setObjectName(ObjectNameOf(IDCANCEL));
    for (QPushButton* button : {m_back, m_next, m_finish, m_cancel}) {
        // Auto-default is off so that focusing a button does not make it the default; only
        // SetWizardButtons chooses the default button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Index 3 is Finish's slot after the stretch, Back and Next, so the 8-pixel gap lands between
    // Next and Finish.
    buttons->insertSpacing(3, 8);
    outer->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &CWizardSheet::PressBack);
    connect(m_next, &QPushButton::clicked, this, &CWizardSheet::PressNext);
    connect(m_finish, &QPushButton::clicked, this, &CWizardSheet::PressFinish);
    connect(m_cancel, &QPushButton::clicked, this, &CWizardSheet::PressCancel);
    m_headerBand->hide();
    m_watermarkLabel->hide();
    SetWizardButtons(m_buttons);
}

CWizardSheet::~CWizardSheet()
{
    // The pages belong to the caller: take them out of the stack before
    // the sheet's children go.
    for (const QPointer<CWizardPage>& page : m_pages) {
        if (page && page->parent() == m_stack)
            page->setParent(nullptr);
    }
}

// The window title is cleared so that a page caption can replace it. Nothing is redrawn here; the
// pictures and the flag take effect at the next updateChrome, which runs on a page change.
void CWizardSheet::InitWizard97(uint32_t watermarkId, uint32_t headerId)
{
    m_watermark = bitmapResource(watermarkId);
    m_header = bitmapResource(headerId);
    setWindowTitle(QString());
    m_wizard97 = true;
}

// Null pages are ignored. The page learns its sheet first, so its order and button calls reach
// this sheet, and because both containers append, its index in m_pages matches its index in the
// stack.
void CWizardSheet::AddWizardPage(CWizardPage* page)
{
    if (!page)
        return;
    page->SetSheet(this);
    m_pages.push_back(page);
    m_stack->addWidget(page);
}

CWizardPage* CWizardSheet::GetPage(int index) const
{
    // Indexes out of range give null, including -1 before any page is active; a page deleted since
    // then also gives null through its QPointer.
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

int CWizardSheet::GetPageIndex(const CWizardPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i] == page)
            return int(i);
    }
    return -1;
}

CWizardPage* CWizardSheet::GetActivePage() const
{
    return GetPage(m_active);
}

int32_t CWizardSheet::NextPageId()
{
    bool pressOk = false;
    // The order's NextPageId moves the position. At the end of the order it reports pressOk, so
    // the sheet queues IDOK while the caller sees -1, which PressNext and OnPageReady treat as
    // staying put.
    const int32_t id = CWizardPageOrder::NextPageId(&pressOk);
    if (pressOk)
        PressOk();
    return id;
}

bool CWizardSheet::SetActivePage(int index)
{
    CWizardPage* page = GetPage(index);
    if (!page)
        return false;
    // The index and the chrome are updated before the page's own calls, so OnInitDialog and
    // OnSetActive already find this page active.
    m_stack->setCurrentWidget(page);
    m_active = index;
    updateChrome();
    // OnInitDialog runs only on the first showing, because it sets IsCreated; OnSetActive runs on
    // every showing.
    if (!page->IsCreated())
        page->OnInitDialog();
    page->OnSetActive();
    return true;
}

bool CWizardSheet::SetActivePageById(int32_t id)
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i] && int32_t(m_pages[i]->GetDialogId()) == id)
            return SetActivePage(int(i));
    }
    return false;
}

void CWizardSheet::updateChrome()
{
    CWizardPage* page = GetActivePage();
    // outer means the active page hides its header. The band shows only for inner pages of a
    // wizard-97 sheet, and the watermark only for outer pages when a picture exists.
    const bool outer = page && page->IsHeaderHidden();
    m_headerBand->setVisible(m_wizard97 && page && !outer);
    if (page) {
        m_headerBand->title = page->GetHeaderTitle();
        m_headerBand->subtitle = page->GetHeaderSubtitle();
        m_headerBand->picture = m_header;
        m_headerBand->update();
        const QString caption = page->GetCaption();
        // An empty caption keeps the current title, so a page without a caption id shows the
        // previous page's caption.
        if (!caption.isEmpty())
            setWindowTitle(caption);
    }
    m_watermarkLabel->setPixmap(m_watermark);
    m_watermarkLabel->setVisible(m_wizard97 && outer && !m_watermark.isNull());
}

void CWizardSheet::SetWizardButtons(uint32_t flags)
{
    m_buttons = flags;
    // Finish replaces Next only when FINISH is set and NEXT is not. Flags 4 show Finish; flags 6
    // keep Next shown and enabled.
    const bool finish = (flags & PSWIZB_FINISH) && !(flags & PSWIZB_NEXT);
    m_back->setEnabled(flags & PSWIZB_BACK);
    m_next->setVisible(!finish);
    m_next->setEnabled(flags & PSWIZB_NEXT);
    m_finish->setVisible(finish);
    QPushButton* forward = finish ? m_finish : m_next;
    forward->setDefault(true);
}

void CWizardSheet::PostWizardButtons(uint32_t flags)
{
    // Queued so that a page calling this from OnSetActive or OnInitDialog has its buttons set
    // after the current event. Calls run in the order they were posted, so the last one wins.
    QMetaObject::invokeMethod(this, [this, flags] { SetWizardButtons(flags); }, Qt::QueuedConnection);
}

void CWizardSheet::goTo(int32_t id, bool forward)
{
    // An id of 0 steps one page in the order of addition, forward or back, and SetActivePage
    // ignores a step past either end. Any other id is looked up by template id.
    if (id == 0)
        SetActivePage(m_active + (forward ? 1 : -1));
    else
        SetActivePageById(id);
}

void CWizardSheet::PressNext()
{
    CWizardPage* page = GetActivePage();
    if (!page)
        return;
    const int32_t id = page->OnWizardNext();
    // -1 keeps the current page, either because UpdateData failed or because the order ended and
    // NextPageId has already queued IDOK.
    if (id != -1)
        goTo(id, true);
}

void CWizardSheet::PressBack()
{
    CWizardPage* page = GetActivePage();
    if (!page)
        return;
    const int32_t id = page->OnWizardBack();
    if (id != -1)
        goTo(id, false);
}

void CWizardSheet::PressFinish()
{
    CWizardPage* page = GetActivePage();
    if (page && !page->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

void CWizardSheet::PressCancel()
{
    EndDialog(IDCANCEL);
}

void CWizardSheet::PressOk()
{
    // Queued so that the event in progress, such as a Next press that reached the end of the
    // order, completes before the dialog ends.
    QMetaObject::invokeMethod(this, [this] { EndDialog(IDOK); }, Qt::QueuedConnection);
}

void CWizardSheet::OnOK()
{
    // Enter follows the visible forward button: Finish when it is shown, otherwise Next only if it
    // is enabled, otherwise nothing.
    if (m_finish->isVisible())
        PressFinish();
    else if (m_next->isEnabled())
        PressNext();
}

void CWizardSheet::OnCancel()
{
    PressCancel();
}

bool CWizardSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_active < 0)
        SetActivePage(0);
    return true;
}

// ---- CWizardPage

CWizardPage::CWizardPage(uint32_t templateId, uint32_t captionId, uint32_t headerTitleId, uint32_t headerSubtitleId)
    : CDialog(templateId)
    , m_captionId(captionId)
    , m_headerTitleId(headerTitleId)
    , m_headerSubtitleId(headerSubtitleId)
{
    setWindowFlags(Qt::Widget);
    TitleFont();
}

CWizardPage::~CWizardPage() = default;

const QFont& CWizardPage::TitleFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Verdana Bold"));
        f.setStyleHint(QFont::SansSerif);
        f.setBold(true);
        f.setPointSize(12);
        return f;
    }();
    return font;
}

QString CWizardPage::GetHeaderTitle() const
{
    return resourceString(m_headerTitleId);
}

QString CWizardPage::GetHeaderSubtitle() const
{
    return resourceString(m_headerSubtitleId);
}

QString CWizardPage::GetCaption() const
{
    return resourceString(m_captionId);
}

CWizardPage* CWizardPage::FindPage(int32_t id) const
{
    // A page not yet added to a sheet has nothing to search. The search follows the order of
    // addition, and the first match wins.
    if (!m_sheet)
        return nullptr;
    for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
        CWizardPage* page = m_sheet->GetPage(i);
        if (!page)
            continue;
        if (int32_t(page->GetDialogId()) == id)
            return page;
    }
    return nullptr;
}

void CWizardPage::SetWizardButtons(uint32_t flags)
{
    if (m_sheet)
        m_sheet->PostWizardButtons(flags);
}

uint32_t CWizardPage::GetWizardButtons()
{
    return m_sheet ? m_sheet->GetWizardButtons() : (PSWIZB_BACK | PSWIZB_NEXT);
}

int32_t CWizardPage::GetNextPageId()
{
    return m_sheet ? m_sheet->NextPageId() : 0;
}

int32_t CWizardPage::GetPrevPageId()
{
    // Calls the order's GetPrevPageId on the sheet, which may step the sheet's position back;
    // unlike NextPageId, it never closes the sheet.
    return m_sheet ? m_sheet->CWizardPageOrder::GetPrevPageId() : 0;
}

bool CWizardPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QWidget* title = GetDlgItem(101))
        title->setFont(TitleFont());
    m_created = true;
    // Queued so the page appears before OnPageReady runs its task. m_created is already set, so
    // later showings skip initialisation.
    QMetaObject::invokeMethod(this, [this] { OnPageReady(); }, Qt::QueuedConnection);
    return true;
}

bool CWizardPage::OnSetActive()
{
    SetWizardButtons(GetWizardButtons());
    // Counts the showings; from the second showing on, UpdateData(false) refills the controls from
    // the page's data.
    if (m_activations++ > 0)
        UpdateData(false);
    return true;
}

int32_t CWizardPage::OnWizardNext()
{
    m_forward = true;
    if (!UpdateData(true))
        return -1;
    return GetNextPageId();
}

int32_t CWizardPage::OnWizardBack()
{
    m_forward = false;
    return GetPrevPageId();
}

bool CWizardPage::OnWizardFinish()
{
    m_forward = true;
    return UpdateData(true);
}

void CWizardPage::OnOK()
{
    if (m_sheet)
        m_sheet->OnOK();
}

void CWizardPage::OnCancel()
{
    if (m_sheet)
        m_sheet->OnCancel();
}

void CWizardPage::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a plain Enter, from the main keys or the keypad, goes to the sheet; Enter with any
    // other modifier goes to CDialog as usual.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        OnOK();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CWizardPage::OnPageReady()
{
    // Let the page paint before its task runs.
    QCoreApplication::processEvents();
    int32_t result;
    try {
        result = RunPageTask();
    } catch (const std::exception& error) {
        ReportTaskError(error);
        result = 0;
    }
    // The walk stops here on -1 or when the page is on no sheet. For 0 the order advances: at its
    // end NextPageId queues IDOK and gives -1, and an empty order gives 0, so the next page added
    // is shown.
    if (result == -1 || !m_sheet)
        return;
    int32_t id = result;
    if (result == 0) {
        id = m_sheet->NextPageId();
        if (id == -1)
            return;
        if (id == 0) {
            m_sheet->SetActivePage(m_sheet->GetPageIndex(this) + 1);
            return;
        }
    }
    // For an explicit id, the order's position first moves to the id's first entry, so later Back
    // and Next start from there. An id that is not in the order leaves the position unchanged.
    const int position = m_sheet->FindPosition(id);
    if (position >= 0)
        m_sheet->SetCurrentIndex(position);
    m_sheet->SetActivePageById(id);
}
