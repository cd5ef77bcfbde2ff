/*
 * Turns a label into a clickable link. Attach installs this object as the label's event filter,
 * and hovering and a press followed by a release on the label drive the style and FollowLink. A
 * link opens through a process-wide opener when one is set and accepts it, else through the
 * command registered for ".htm" files. Success marks the link visited; failure beeps and shows a
 * message chosen from the result code. ApplyStyle pushes the underline, visited and hover state
 * into the label's font and palette after each change.
 */
#include "framework/widgets/hyper_link.h"

#include "framework/core/process_start.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/registry/registry.h"
#include "platform/winapi/command_line.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

CHyperLink::UrlOpener& opener()
{
    // Empty until SetUrlOpener sets it; one opener serves every link.
    static CHyperLink::UrlOpener current;
    return current;
}

constexpr int kNoAssociation = 31;
constexpr int kStarted = 32;
constexpr int kNotStarted = 2;

std::optional<QString> defaultValue(const QString& key)
{
    // Reads the unnamed default value of the key under the classes root; only string and
    // expandable-string values count.
    const auto value = Registry::value(Registry::Hive::ClassesRoot, key, QString());
    if (!value || (value->type != Registry::ValueType::String && value->type != Registry::ValueType::ExpandString))
        return std::nullopt;
    return value->text;
}

} // namespace

CHyperLink::UrlOpener CHyperLink::SetUrlOpener(UrlOpener replacement)
{
    // Returns the previous opener so the caller can put it back.
    return std::exchange(opener(), std::move(replacement));
}

CHyperLink::CHyperLink(QObject* parent)
    : QObject(parent)
{
    // Without a widget application the hover colour stays invalid, and CurrentColor then ignores
    // hovering.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_hoverColor = QApplication::palette().color(QPalette::Highlight);
}

CHyperLink::~CHyperLink() = default;

bool CHyperLink::Attach(QLabel* label)
{
    // A link attaches to one label only; a null label or a second label is refused.
    if (!label || m_label)
        return false;
    m_label = label;
    // The URL and the text fill each other: an empty URL takes the label's text, and an empty
    // label shows the URL.
    if (m_url.isEmpty())
        m_url = label->text();
    if (label->text().isEmpty())
        label->setText(m_url);
    // Plain text, so a URL holding "<" is not rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(m_url);
    label->setMouseTracking(true);
    label->setAutoFillBackground(false);
    label->installEventFilter(this);
    ApplyStyle();
    AdjustToFit();
    return true;
}

bool CHyperLink::SubclassDlgItem(uint32_t controlId, CDialog* dialog)
{
    return dialog && Attach(dialog->Item<QLabel>(controlId));
}

void CHyperLink::SetUrl(const QString& address)
{
    m_url = address;
    if (m_label) {
        m_label->setToolTip(m_url);
        AdjustToFit();
    }
}

void CHyperLink::SetUnderline(bool underline)
{
    m_underline = underline;
    ApplyStyle();
}

void CHyperLink::SetVisited(bool visited)
{
    m_visited = visited;
    ApplyStyle();
}

void CHyperLink::AdjustToFit()
{
    if (!m_label || !m_adjustToFit)
        return;
    const QRect old = m_label->geometry();
    const QSize text = m_label->fontMetrics().size(Qt::TextSingleLine, m_label->text());
    const Qt::Alignment alignment = m_label->alignment();
    int left = old.left();
    // Centred in a box at left 10 and width 200, a 120-pixel text starts at 10 + 40 = 50.
    if (alignment & Qt::AlignHCenter)
        left = old.left() + (old.width() - text.width()) / 2;
    else if (alignment & Qt::AlignRight)
        left = old.left() + old.width() - text.width();
    int top = old.top();
    if (alignment & Qt::AlignVCenter)
        top = old.top() + (old.height() - text.height()) / 2;
    // In a layout the layout places the label; the text's size is its hint.
    m_label->setMaximumWidth(QWIDGETSIZE_MAX);
    // Without a layout the label shrinks to its text, which also limits the release test in
    // eventFilter to the text.
    if (!m_label->parentWidget() || !m_label->parentWidget()->layout())
        m_label->setGeometry(left, top, text.width(), text.height());
    m_label->updateGeometry();
}

QColor CHyperLink::CurrentColor() const
{
    if (m_hovering && m_hoverColor.isValid())
        return m_hoverColor;
    return m_visited ? VisitedColor() : LinkColor();
}

void CHyperLink::ApplyStyle()
{
    if (!m_label)
        return;
    QFont font = m_label->font();
    font.setUnderline(m_underline);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, CurrentColor());
    m_label->setPalette(palette);
}

bool CHyperLink::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other watched objects pass through untouched.
    if (!m_label.Is(watched))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        // The guard keeps a repeated Enter from running OnMouseEnter again.
        if (!m_hovering) {
            m_hovering = true;
            ApplyStyle();
            OnMouseEnter();
        }
        break;
    case QEvent::Leave:
        m_hovering = false;
        ApplyStyle();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            // The press is consumed, and only a release that follows a press on the link can
            // follow it.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        // Hovering is cleared on release, so the link shows its plain or visited colour again.
        m_hovering = false;
        ApplyStyle();
        // Released away from the link: the click is cancelled.
        if (m_label->rect().contains(mouse->position().toPoint()))
            FollowLink();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

int CHyperLink::OpenWithRegisteredBrowser(const QString& address)
{
    // The default value of ".htm" names the file type, and that type's shell\open\command value
    // holds the command line.
    const auto type = defaultValue(QStringLiteral(".htm"));
    if (!type || type->isEmpty())
        return kNoAssociation;
    const auto command = defaultValue(*type + QStringLiteral("\\shell\\open\\command"));
    if (!command)
        return kNoAssociation;
    // A command whose quotes do not pair names no program reliably.
    if (command->count(u'"') % 2 != 0)
        return kNotStarted;
    QStringList arguments = WinApi::splitCommandLine(*command);
    // Cut at the argument that holds "%1"; the address follows as one argument.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i].contains(QLatin1String("%1"))) {
            arguments = arguments.mid(0, i);
            break;
        }
    }
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return kNotStarted;
    arguments << address;
    // Only kStarted from ExecCommandLine counts as started; every other result becomes
    // kNotStarted.
    return ExecCommandLine(arguments) == kStarted ? kStarted : kNotStarted;
}

bool CHyperLink::FollowLink()
{
    int code = kNoAssociation;
    // An opener that returns false falls back to the registered browser.
    if (opener() && opener()(m_url))
        code = kStarted;
    else
        code = OpenWithRegisteredBrowser(m_url);
    if (code == kStarted) {
        SetVisited(true);
        return true;
    }
    QApplication::beep();
    ReportError(code);
    return false;
}

// Maps a result code to a string id; codes not listed get the same id as the default branch.
uint32_t CHyperLink::ErrorStringId(int code)
{
    switch (code) {
    case 0:
    case 8: return 1282;
    case 2:
    case 32: return 1283;
    case 3: return 1284;
    case 5: return 1285;
    case 11: return 1286;
    case 26: return 1288;
    case 27:
    case 31: return 1287;
    case 28:
    case 29:
    case 30: return 1289;
    default: return 1281;
    }
}

void CHyperLink::ReportError(int code)
{
    // Message 1280 takes the code's string as its one insertion.
    AfxMessageBox(1280, MB_OK | MB_ICONWARNING, {LoadResourceString(ErrorStringId(code))});
}
