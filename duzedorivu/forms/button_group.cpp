/*
 * Turns a static label into a strip of flat tool buttons placed after the label's text. The
 * constructor cuts one icon per button from a bitmap resource and takes tool tips from a string
 * resource. AttachToStatic then swaps the group in for a placeholder control. placeButtons redoes
 * the layout whenever size, font or text changes, and a click is routed up the parent chain as
 * command first + index.
 */
#include "duzedorivu/forms/button_group.h"

#include "controls/widgets/image_strip.h"
#include "framework/core/line_parser.h"
#include "platform/classlib/cmd_target.h"
#include "platform/classlib/dialog.h"
#include "platform/resources/resource_lookup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QToolButton>

namespace {
constexpr WinApi::COLORREF kMagenta = 0xFF00FF;
constexpr int kLabelGap = 10;
} // namespace

CButtonGroup::CButtonGroup(int buttonCount, uint32_t bitmapId, uint32_t firstCommand, uint32_t toolTipStringId,
                           QWidget* parent)
    : QLabel(parent), m_firstCommand(firstCommand)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QList<QPixmap> images;
    const auto bytes =
        Resources::ResourceLookup::current().custom(QString::number(bitmapId), Resources::Type::Bitmap);
    QImage strip;
    // A count of zero, a missing resource or bytes that do not decode leave images empty, and the
    // buttons get no icons. Example: a 64-pixel strip for 4 buttons cuts 16-pixel images.
    if (buttonCount > 0 && bytes && strip.loadFromData(*bytes))
        images = CutImageStrip(strip, strip.width() / buttonCount, kMagenta);
    const CLineParser tips = CLineParser::FromResource(toolTipStringId, u';');
    for (int i = 0; i < buttonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true); // flat until the mouse is over it
        button->setFocusPolicy(Qt::NoFocus);
        if (i < images.size())
            button->setIcon(QIcon(images[i]));
        button->setToolTip(tips.value(i));
        // Each button is named after its command id, the same way a dialog control with that id is
        // named.
        button->setObjectName(CDialog::ObjectNameOf(firstCommand + uint32_t(i)));
        connect(button, &QToolButton::clicked, this, [this, i] { sendCommand(i); });
        m_buttons.append(button);
    }
}

bool CButtonGroup::AttachToStatic(uint32_t controlId, QWidget* parent)
{
    QWidget* placeholder = parent ? parent->findChild<QWidget*>(CDialog::ObjectNameOf(controlId)) : nullptr;
    if (!placeholder)
        return false;
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    setFont(placeholder->font());
    if (auto* label = qobject_cast<QLabel*>(placeholder))
        setText(label->text());
    stackUnder(placeholder);
    // The name is cleared before deletion, so the group, renamed next, is left as the only child
    // with that id.
    placeholder->setObjectName(QString());
    delete placeholder;
    setObjectName(CDialog::ObjectNameOf(controlId));
    setVisible(true);
    placeButtons();
    return true;
}

void CButtonGroup::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    placeButtons();
}

void CButtonGroup::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeButtons();
}

void CButtonGroup::paintEvent(QPaintEvent* event)
{
    if (text() != m_placedFor)
        placeButtons();
    QLabel::paintEvent(event);
}

void CButtonGroup::placeButtons()
{
    m_placedFor = text();
    // Square buttons one pixel inside the control at top and bottom, each one
    // control height plus one pixel to the right of the one before.
    const QString label = text();
    // Ampersands are left out of the measured width. Example: if label "&Next" measures 30 pixels,
    // the first button starts at x = 40; an empty label starts it at 0.
    int x = label.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(QString(label).remove(u'&')) + kLabelGap;
    // Example: a control 20 high gives 18-pixel buttons at y = 1, spaced 21 apart, with 14-pixel
    // icons. The max keeps the side at least 1.
    const int side = std::max(height() - 2, 1);
    for (QToolButton* button : std::as_const(m_buttons)) {
        button->setGeometry(x, 1, side, side);
        button->setIconSize(QSize(std::min(side - 4, 16), std::min(side - 4, 16)));
        x += height() + 1;
    }
}

void CButtonGroup::sendCommand(int index)
{
    const CommandId id = m_firstCommand + uint32_t(index);
    // When no target among the parents handles the command, the click does nothing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<CCmdTarget*>(w)) {
            if (target->OnCmdMsg(id, CCmdTarget::Route::Execute, nullptr))
                return;
        }
    }
}
