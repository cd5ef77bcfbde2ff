/*
 * Builds a captioned list box: a caption strip painted by this frame, flat tool buttons laid out
 * from its right edge, and a CVSListCtrl below that fills the rest. Standard buttons come from a
 * fixed table with drawn pictures and fixed negative ids, and owner buttons can be added with any
 * id and picture. A button click gives the focus back to the list and dispatches by the button's
 * id to the list's item operations. An event filter on the list lets owner buttons answer their
 * shortcut keys. AdjustLayout recomputes every geometry and runs after each change of size, font
 * or buttons.
 */
#include "framework/widgets/vs_list_box.h"

#include "framework/core/lang_resource_manager.h"
#include "framework/widgets/key_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <qdrawutil.h>

namespace {

// One row of the standard-button table: the SetStandardButtons flag, the picture id, the tooltip
// string id, the shortcut as a virtual key plus ModifierKey flags, and the button id passed to
// OnClickButton.
struct StandardButton
{
    uint32_t flag;
    uint32_t image;
    uint32_t tooltip;
    int key;
    int modifiers;
    int id;
};

// In the order the buttons are added (and laid out from the right).
constexpr StandardButton kStandardButtons[] = {
    {CVSListBox::kNew, 17053, 16017, VirtualKey::Insert, 0, CVSListBox::kNewButtonId},
    {CVSListBox::kDelete, 17054, 16020, VirtualKey::Delete, 0, CVSListBox::kDeleteButtonId},
    {CVSListBox::kProperties, 17059, 1018, VirtualKey::Return, ModifierKey::Alt, CVSListBox::kPropertiesButtonId},
    {CVSListBox::kMoveUp, 17055, 16021, VirtualKey::Up, ModifierKey::Alt, CVSListBox::kMoveUpButtonId},
    {CVSListBox::kMoveDown, 17057, 16022, VirtualKey::Down, ModifierKey::Alt, CVSListBox::kMoveDownButtonId},
};

bool isStandardButtonId(int id)
{
    // Standard ids run downwards from -11 to -15, so this range test matches exactly the five ids
    // of the table.
    return id <= CVSListBox::kNewButtonId && id >= CVSListBox::kMoveDownButtonId;
}

Qt::KeyboardModifiers qtModifiers(int modifiers)
{
    // Translates ModifierKey bits into Qt flags so that the tooltip can print the shortcut with
    // its native key names.
    Qt::KeyboardModifiers result;
    if (modifiers & ModifierKey::Shift)
        result |= Qt::ShiftModifier;
    if (modifiers & ModifierKey::Control)
        result |= Qt::ControlModifier;
    if (modifiers & ModifierKey::Alt)
        result |= Qt::AltModifier;
    return result;
}

// A triangle pointing up or down in a 16-pixel picture.
void drawArrow(QPainter& painter, bool up)
{
    QPainterPath path;
    if (up) {
        // Up arrow: apex at the top centre and base at y 10. The down arrow mirrors it, with the
        // base at y 6 and the apex at y 13.
        path.moveTo(8, 3);
        path.lineTo(13, 10);
        path.lineTo(3, 10);
    } else {
        path.moveTo(3, 6);
        path.lineTo(13, 6);
        path.lineTo(8, 13);
    }
    path.closeSubpath();
    painter.fillPath(path, QColor(0x20, 0x40, 0x90));
}

} // namespace

QIcon ListBoxButtonImage(uint32_t imageId)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each picture except properties answers to two image ids, so both id sets draw the same
    // shape. An unknown id returns before anything is drawn.
    switch (imageId) {
    case 17053:
    case 16929: // new: a plus
        painter.fillRect(QRect(7, 3, 3, 11), QColor(0x20, 0x80, 0x20));
        painter.fillRect(QRect(3, 7, 11, 3), QColor(0x20, 0x80, 0x20));
        break;
    case 17054:
    case 16930: // delete: a cross
        painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
        painter.drawLine(4, 4, 12, 12);
        painter.drawLine(12, 4, 4, 12);
        break;
    case 17059: // properties: a sheet with lines
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 2.5, 9, 11));
        for (int y : {5, 8, 11})
            painter.drawLine(5, y, 11, y);
        break;
    case 17055:
    case 16931:
        drawArrow(painter, true);
        break;
    case 17057:
    case 16932:
        drawArrow(painter, false);
        break;
    default:
        return QIcon();
    }
    painter.end();
    return QIcon(pixmap);
}

CVSListBox::CVSListBox(QWidget* parent)
    : QFrame(parent)
    , m_list(new CVSListCtrl(this))
{
    // The box forwards focus to the list, and the filter installed next catches the list's key
    // presses for the owner buttons.
    setFocusProxy(m_list);
    m_list->installEventFilter(this);
    AdjustLayout();
}

CVSListBox::~CVSListBox() = default;

bool CVSListBox::CreateOnPlaceHolder(QWidget* placeholder)
{
    if (!placeholder)
        return false;
    QWidget* parent = placeholder->parentWidget();
    setParent(parent);
    setGeometry(placeholder->geometry());
    // replaceWidget returns the layout item that held the placeholder, and only that item is
    // deleted here. The placeholder widget itself is removed later.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, this, Qt::FindChildrenRecursively);
    setObjectName(placeholder->objectName());
    const QVariant text = placeholder->property("text");
    // The caption is taken only when the placeholder really has a text property, so a widget
    // without one leaves the caption unset and the window title shows.
    if (text.isValid())
        m_caption = text.toString();
    setVisible(placeholder->isVisibleTo(parent ? parent : placeholder));
    // The placeholder's name goes to the box, so look-ups by identifier find it.
    placeholder->setObjectName(QString());
    placeholder->hide();
    // Deleted through the event loop rather than at once, so callers still inside the
    // placeholder's code are not cut short.
    placeholder->deleteLater();
    AdjustLayout();
    return true;
}

void CVSListBox::SetStandardButtons(uint32_t flags)
{
    for (const StandardButton& button : kStandardButtons) {
        // Buttons already present are skipped, so repeated calls never duplicate one. New buttons
        // are added in table order, not in the order of the flag bits.
        if ((flags & button.flag) && !(m_standardButtons & button.flag))
            AddButton(button.image, button.tooltip, button.key, button.modifiers, button.id);
    }
    m_standardButtons |= flags;
}

bool CVSListBox::AddButton(uint32_t imageId, uint32_t tooltipId, int key, int modifiers, int buttonId)
{
    return AddButton(ListBoxButtonImage(imageId), tooltipId, key, modifiers, buttonId);
}

bool CVSListBox::AddButton(const QIcon& image, uint32_t tooltipId, int key, int modifiers, int buttonId)
{
    auto* button = new QToolButton(this);
    const int index = int(m_buttons.size());
    // The list control is named id1, so buttons become id2, id3 and so on in the order they were
    // added.
    button->setObjectName(QStringLiteral("id%1").arg(index + 2));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(image);
    button->setIconSize(QSize(16, 16));
    if (tooltipId != 0) {
        // An unknown string id gives an empty tooltip, and the key name in brackets is still
        // appended.
        QString tooltip = FindLangString(tooltipId).value_or(QString());
        if (key != 0) {
            const QKeySequence sequence(QtKeyFromVirtualKey(key) | qtModifiers(modifiers));
            tooltip += QStringLiteral(" (") + sequence.toString(QKeySequence::NativeText) + u')';
        }
        button->setToolTip(tooltip);
    }
    // The lambda captures the position the button had when it was added. OnClickButton maps that
    // position back to the stored id.
    connect(button, &QToolButton::clicked, this, [this, index] {
        m_list->setFocus(Qt::OtherFocusReason);
        OnClickButton(index);
    });
    m_buttons.append({button, buttonId, key, modifiers});
    // Every button takes the size hint of the first one added, so all buttons share one width and
    // height.
    if (m_buttons.size() == 1)
        m_buttonSize = button->sizeHint();
    button->show();
    AdjustLayout();
    return true;
}

QToolButton* CVSListBox::GetButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index].widget : nullptr;
}

int CVSListBox::GetButtonId(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index].id : 0;
}

void CVSListBox::OnClickButton(int index)
{
    // Ids of owner buttons reach the default branch. A subclass handles them by overriding this
    // virtual method.
    switch (GetButtonId(index)) {
    case kNewButtonId:
        m_list->NewItem();
        break;
    case kDeleteButtonId:
        m_list->DeleteItem();
        break;
    case kPropertiesButtonId:
        m_list->ShowItemProperties();
        break;
    case kMoveUpButtonId:
        m_list->MoveItemUp();
        break;
    case kMoveDownButtonId:
        m_list->MoveItemDown();
        break;
    default:
        break;
    }
}

QString CVSListBox::GetItemText(int index) const
{
    const CVSListCtrlItem* item = m_list->GetItem(index);
    return item ? item->GetText() : QString();
}

void CVSListBox::SetWindowText(const QString& text)
{
    m_caption = text;
    update();
}

QString CVSListBox::GetCaption() const
{
    // Once any caption is set, even an empty one, it wins over the window title.
    return m_caption.value_or(windowTitle());
}

void CVSListBox::AdjustLayout()
{
    const QRect area = contentsRect();
    // The strip is at least as tall as a button and at least one third taller than a text line.
    // For example, with a 15-pixel font and 22-pixel buttons it is 22 pixels high.
    const int captionHeight = std::max(m_buttonSize.height(), fontMetrics().height() * 4 / 3);
    m_captionRect = QRect(area.left(), area.top(), area.width(), captionHeight);
    int right = area.right(); // inclusive: the first button sits 1 pixel in
    for (const Button& button : m_buttons) {
        // Each button sits left of the previous one, one pixel from the strip's top and bottom.
        // With a content right edge of 199 and 22-pixel buttons, the first spans 177 to 198 and
        // the second 155 to 176.
        const int left = right - m_buttonSize.width();
        button.widget->setGeometry(left, area.top() + 1, m_buttonSize.width(), captionHeight - 2);
        right = left;
    }
    m_list->setGeometry(area.left(), area.top() + captionHeight, area.width(),
                        std::max(0, area.height() - captionHeight));
    update();
}

void CVSListBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(m_captionRect, palette().color(QPalette::Button));
    // Raised one-pixel panel drawn over the filled strip, behind the caption text.
    qDrawShadePanel(&painter, m_captionRect, palette(), false, 1);
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    // A caption taken from a static text shows its mnemonic underlined, as the static did.
    painter.drawText(m_captionRect.adjusted(5, 0, -5, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, GetCaption());
}

void CVSListBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Button positions and the caption height depend on the box's size, so both are recomputed.
    AdjustLayout();
}

void CVSListBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // A font change alters the text height, and with it the caption height and the list's top.
    if (event->type() == QEvent::FontChange)
        AdjustLayout();
}

bool CVSListBox::eventFilter(QObject* watched, QEvent* event)
{
    // The owner's own buttons answer their keys while the list has the focus;
    // the list handles the standard buttons' keys itself.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = VirtualKeyFromQtKey(static_cast<QKeyEvent*>(event)->key());
        const int modifiers = GetModifierKeys();
        for (const Button& button : m_buttons) {
            // The modifiers must match exactly, and the first matching button in the order they
            // were added wins.
            if (!isStandardButtonId(button.id) && button.key != 0 && button.key == key
                && button.modifiers == modifiers) {
                button.widget->click();
                // Consuming the press keeps the list from acting on the same key as well.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}
