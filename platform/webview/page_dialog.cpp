/*
 * Builds the box for a page's alert, confirm or prompt and runs it in its own event loop. The text
 * goes into a selectable label, or into a read-only scrolling editor when long. exec installs an
 * application-wide event filter that swallows input to every other window and turns a close of the
 * page's window into a cancel, remembered in m_closeRequested. m_running ties the filter to the
 * loop: the filter acts only while it is set, and the destructor removes the filter if the box
 * goes while running.
 */
#include "platform/webview/page_dialog.h"

#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/webview/webview_strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The events held back from the program's other windows; every other kind, painting and timers
// included, still reaches them.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

// m_pageWindow keeps the top-level window of the given widget, through a QPointer that becomes
// null if that window is destroyed.
PageDialog::PageDialog(Kind kind, const QString& text, const QString& defaultAnswer, bool offerStop, QWidget* pageWindow)
    // Not a child of the page's window, which may go while the box is up.
    : CDialog(kDialogId, nullptr)
    , m_kind(kind)
    , m_text(text)
    , m_pageWindow(pageWindow ? pageWindow->window() : nullptr)
{
    QWidget* parent = m_pageWindow;
    CWinApp* app = AfxGetApp();
    setWindowTitle(app ? app->GetTitle() : QApplication::applicationName());
    auto* layout = new QVBoxLayout(this);
    // A text of 2001 characters, or one with 25 line breaks (26 lines), scrolls; 2000 characters
    // with 24 line breaks still go in a label.
    m_scrolls = text.size() > kMaxPlainChars || text.count(u'\n') >= kMaxPlainLines;
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (m_scrolls) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(ObjectNameOf(kTextId));
        box->setReadOnly(true);
        box->setPlainText(text);
        // On a screen 700 pixels wide the box is at least 525 wide; from 800 up, 600.
        box->setMinimumWidth(std::min(600, available.width() * 3 / 4));
        box->setMaximumHeight(available.height() / 2);
        layout->addWidget(box);
    } else {
        auto* label = new QLabel(text, this);
        label->setObjectName(ObjectNameOf(kTextId));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    if (kind == Kind::Prompt) {
        m_answer = new QLineEdit(defaultAnswer, this);
        m_answer->setObjectName(ObjectNameOf(kAnswerId));
        layout->addWidget(m_answer);
    }
    if (offerStop) {
        m_stop = new QCheckBox(WebViewString(WebViewText::StopPageDialogs), this);
        m_stop->setObjectName(ObjectNameOf(kStopDialogsId));
        layout->addWidget(m_stop);
    }
    // An alert offers only OK; confirm and prompt add Cancel.
    auto* buttons = new QDialogButtonBox(kind == Kind::Alert ? QDialogButtonBox::Ok
                                                             : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
    setMaximumSize(available.size());
}

PageDialog::~PageDialog()
{
    if (m_running)
        qApp->removeEventFilter(this);
}

bool PageDialog::stopChecked() const
{
    return m_stop && m_stop->isChecked();
}

void PageDialog::setStopChecked(bool checked)
{
    if (m_stop)
        m_stop->setChecked(checked);
}

QString PageDialog::answer() const
{
    return m_answer ? m_answer->text() : QString();
}

void PageDialog::setAnswer(const QString& answer)
{
    if (m_answer)
        m_answer->setText(answer);
}

int PageDialog::exec()
{
    // Not modal for the window system, which would then ignore a close of
    // the program's window: the filter holds input back instead.
    setWindowModality(Qt::NonModal);
    QEventLoop loop;
    // The box may be destroyed while its loop runs; then no member is touched again and the call
    // counts as rejected, the destructor having removed the filter.
    QPointer<PageDialog> self(this);
    const auto connection = connect(this, &QDialog::finished, &loop, [&loop] { loop.quit(); });
    // Set before the filter goes in, since the filter lets every event pass while it is false.
    m_running = true;
    qApp->installEventFilter(this);
    adjustSize();
    // Kept above the page's window by the window manager, without being its child.
    winId();
    // winId() above made the native window, so the box's handle exists here; the page window's
    // handle may still be missing.
    if (m_pageWindow && m_pageWindow->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(m_pageWindow->window()->windowHandle());
    // Centred on the page's window only when that window is shown; otherwise the window system
    // places the box.
    if (m_pageWindow && m_pageWindow->isVisible()) {
        QRect frame = geometry();
        frame.moveCenter(m_pageWindow->frameGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return QDialog::Rejected;
    disconnect(connection);
    qApp->removeEventFilter(this);
    m_running = false;
    return result();
}

bool PageDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only input and close events, which never reach an object that is going.
    const bool close = event->type() == QEvent::Close;
    // Everything passes while the box is not running, as do events other than input and close, and
    // events sent to objects that are not widgets.
    if (!m_running || (!close && !isInputEvent(event->type())) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The close is ignored so the page's window stays until the caller has given the page its
    // answer; the box cancels and closeRequested() reports the close. Closes of other windows, and
    // of the box itself, pass.
    if (close && widget != this && widget == m_pageWindow) {
        // The page's window goes: the box goes first, the window once the
        // page has had its answer.
        m_closeRequested = true;
        event->ignore();
        OnCancel();
        return true;
    }
    // Input to any widget outside the box is swallowed; only a press beeps, so one click beeps
    // once.
    if (!close && widget->window() != this) {
        if (event->type() == QEvent::MouseButtonPress)
            QApplication::beep();
        return true;
    }
    return false;
}
