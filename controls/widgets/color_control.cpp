/*
 * Implements two colour-editing widgets, their class registration and their dialog data exchange.
 * CColorControl paints a bevelled swatch beside a drop-down arrow button. A press on the arrow
 * runs PalettePopup in a nested event loop and applies the chosen palette colour. A click released
 * on the swatch, or Space, runs the colour dialog through PickWithCustomColors. Both paths end in
 * ChangeColor, which emits colorChosen only for a new colour. CHtmlColorControl pairs an editable
 * name combo box with a CColorButton swatch, reparsing the text on each edit and keeping m_text,
 * m_color and the swatch in step.
 */
#include "controls/widgets/color_control.h"

#include "controls/widgets/html_color.h"
#include "framework/graphics/log_font.h"
#include "framework/widgets/color_picker.h"
#include "platform/classlib/control_class.h"
#include "platform/classlib/dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>

namespace {

// Ids that CDialog::ObjectNameOf turns into the object names of the combo box and the button.
constexpr int kComboId = 451;
constexpr int kButtonId = 201;
// The pixel height the drop-down list aims for; it is divided by the row height to get the number
// of visible items.
constexpr int kListHeight = 200;

using WinApi::Rgb;

// A popup of the 16 palette colours, four columns of four.
class PalettePopup : public QWidget
{
public:
    // Each palette cell is 20 by 20 pixels, and the popup adds one pixel of border on each side,
    // so the popup is 82 by 82.
    static constexpr int kCellWidth = 20;
    static constexpr int kCellHeight = 20;

    explicit PalettePopup(QWidget* owner)
        : QWidget(owner, Qt::Popup)
    {
        setFixedSize(4 * kCellWidth + 2, 4 * kCellHeight + 2);
        setMouseTracking(true);
    }
    // Shows the popup at a global point and blocks in a local event loop until the popup hides.
    // That happens on a choice, on Escape, or when a click elsewhere closes the Qt::Popup. Returns
    // the chosen item, or -1.
    int exec(QPoint at)
    {
        move(at);
        show();
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
        return m_chosen;
    }

protected:
    // Items run down the columns: column i / 4, row i % 4. Item 6 gives x = 1 + 1*20 = 21 and y =
    // 1 + 2*20 = 41.
    static QRect Cell(int i) { return QRect(1 + (i / 4) * kCellWidth, 1 + (i % 4) * kCellHeight, kCellWidth, kCellHeight); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        for (int i = 0; i < 16; ++i) {
            const QRect cell = Cell(i);
            // The colour is inset 2 pixels inside its cell, which leaves room for the highlight
            // frame drawn around the hot cell.
            p.fillRect(cell.adjusted(2, 2, -2, -2), ColorRefToQColor(CColorControl::PaletteColors()[size_t(i)]));
            if (i == m_hot) {
                p.setPen(palette().color(QPalette::Highlight));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Mouse tracking, set in the constructor, delivers moves with no button held, so the hot
        // cell follows the pointer.
        m_hot = HitCell(event->position().toPoint());
        update();
    }
    void mousePressEvent(QMouseEvent*) override { m_pressed = true; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int cell = HitCell(event->position().toPoint());
        // The release of the press on the arrow that opened the palette,
        // away from every colour: a click, so the palette waits for the next.
        if (cell < 0 && !m_pressed)
            return;
        // A release away from every cell after the popup's own press leaves -1 here, so the popup
        // closes with no choice.
        m_chosen = cell;
        close();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
    }
    // Every way the popup goes away passes through here, and quitting the loop is what lets exec
    // return.
    void hideEvent(QHideEvent*) override
    {
        if (m_loop)
            m_loop->quit();
    }

private:
    // A linear search of the 16 cells; points on the one-pixel border or outside the popup give
    // -1.
    int HitCell(QPoint point) const
    {
        for (int i = 0; i < 16; ++i)
            if (Cell(i).contains(point))
                return i;
        return -1;
    }
    QEventLoop* m_loop = nullptr;
    int m_chosen = -1;
    int m_hot = -1;
    bool m_pressed = false; // a press of its own since it opened
};

// Runs the colour dialog with the caller's custom colours in place of the
// dialog's shared ones, and hands the edited ones back.
QColor PickWithCustomColors(const QColor& start, WinApi::COLORREF* custom, QWidget* parent)
{
    // Without a caller's array, the dialog runs with its shared custom colours untouched.
    if (!custom)
        return PickColor(start, parent);
    std::array<QColor, 16> shared;
    // Only as many slots as the dialog has, up to 16, are swapped, so the caller's array must hold
    // at least that many.
    const int count = std::min(16, QColorDialog::customCount());
    for (int i = 0; i < count; ++i) {
        shared[size_t(i)] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, ColorRefToQColor(custom[i]));
    }
    const QColor chosen = PickColor(start, parent);
    // Whether or not a colour was chosen, the dialog's edits are copied back into the caller's
    // array and the shared colours are restored.
    for (int i = 0; i < count; ++i) {
        custom[i] = QColorToColorRef(QColorDialog::customColor(i));
        QColorDialog::setCustomColor(i, shared[size_t(i)]);
    }
    return chosen;
}

} // namespace

// ---------------------------------------------------------------------------
// CColorControl

CColorControl::CColorControl(QWidget* parent)
    : QWidget(parent)
{
    // Strong focus lets the control take focus by Tab and by click, which the Space key and the
    // focus rectangle need.
    setFocusPolicy(Qt::StrongFocus);
    // Hover and mouse tracking deliver moves without a pressed button; the arrow's hot state
    // depends on them.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

const std::array<WinApi::COLORREF, 16>& CColorControl::PaletteColors()
{
    // Built once, on the first call; this order is the palette's item order.
    static const std::array<WinApi::COLORREF, 16> colors = {
        Rgb(255, 255, 255), Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(0, 0, 255),
        Rgb(255, 255, 0),   Rgb(0, 255, 0),   Rgb(255, 0, 0),   Rgb(128, 128, 128),
        Rgb(0, 0, 0),       Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0),
        Rgb(0, 0, 128),     Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192)};
    return colors;
}

QSize CColorControl::sizeHint() const
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    // The swatch is about as wide as eight characters of the dialog's font;
    // the height is a combo box's line of text with its two pixels of room.
    const QSize contents(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 8,
                         std::max(fontMetrics().height(), 14) + 2);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize CColorControl::minimumSizeHint() const { return sizeHint(); }

QRect CColorControl::ButtonRect() const
{
    // The arrow button is as wide as a scroll bar in the current style, flush with the right edge
    // and as tall as the control.
    const int v = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QRect(width() - v, 0, v, height());
}

QRect CColorControl::SwatchRect() const
{
    // The swatch takes the rest of the width, clamped at zero when the control is narrower than
    // the button.
    return QRect(0, 0, std::max(0, width() - ButtonRect().width()), height());
}

void CColorControl::SetColor(WinApi::COLORREF color)
{
    m_color = color;
    // Repaints only the swatch and emits nothing; ChangeColor is the path that notifies listeners.
    update(SwatchRect());
}

void CColorControl::ChangeColor(WinApi::COLORREF color)
{
    // Choosing the current colour again emits nothing.
    if (color == m_color)
        return;
    SetColor(color);
    emit colorChosen();
}

int CColorControl::ChoosePaletteItem(QPoint globalPoint)
{
    PalettePopup popup(this);
    return popup.exec(globalPoint);
}

void CColorControl::ShowPalette()
{
    // repaint() draws the sunken arrow at once, before the popup opens.
    setFocus();
    m_buttonPressed = true;
    repaint();
    const QRect button = ButtonRect();
    QPoint at = mapToGlobal(button.bottomRight() + QPoint(1, 1));
    // With a 100-pixel control, bottomRight x is 99, and 99 + 1 - 82 gives 18, so the popup spans
    // 18..99 and its right edge lines up with the button's.
    at.rx() -= 4 * PalettePopup::kCellWidth + 2; // right-aligned under the button
    // In right-to-left layouts the popup's left edge lines up with the button's left edge instead.
    if (layoutDirection() == Qt::RightToLeft)
        at = mapToGlobal(button.bottomLeft() + QPoint(0, 1));
    const int item = ChoosePaletteItem(at);
    m_buttonPressed = false;
    update();
    // A popup closed without a choice returns -1 and leaves the colour alone.
    if (item >= 0 && item < 16)
        ChangeColor(PaletteColors()[size_t(item)]);
}

void CColorControl::OpenColorDialog()
{
    // Passes m_customColors, which may be null, so the caller's custom set is the one edited; the
    // result always goes through ChangeColor, which ignores an unchanged colour.
    const QColor chosen = PickWithCustomColors(ColorRefToQColor(m_color), m_customColors, this);
    ChangeColor(QColorToColorRef(chosen));
}

void CColorControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton swatch;
    swatch.initFrom(this);
    swatch.rect = SwatchRect();
    // The swatch looks pressed only while a swatch click is tracked and the pointer is over it.
    swatch.state |= m_swatchPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &swatch, &p, this);
    // The colour fill sits 3 pixels inside the bevel, and the focus rectangle at 2 pixels frames
    // it.
    const QRect inner = SwatchRect().adjusted(3, 3, -3, -3);
    p.fillRect(inner, ColorRefToQColor(m_color));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = SwatchRect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = ButtonRect();
    button.state |= m_buttonPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    // The arrow's hover highlight comes from m_hot, which mouseMoveEvent and leaveEvent keep up to
    // date.
    if (m_hot)
        button.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
    button.rect = ButtonRect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &button, &p, this);
}

void CColorControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // A press on the arrow opens the palette and blocks here until the palette closes; no swatch
    // tracking starts.
    if (ButtonRect().contains(pos)) {
        ShowPalette();
        return;
    }
    setFocus();
    // A swatch press only arms the click; the dialog opens on release.
    m_swatchTracking = true;
    m_swatchPressed = true;
    update();
}

void CColorControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // While a swatch press is tracked, the swatch is sunken only with the pointer inside it, as a
    // push button behaves, and arrow hover is not updated.
    if (m_swatchTracking) {
        const bool inside = SwatchRect().contains(pos);
        if (inside != m_swatchPressed) {
            m_swatchPressed = inside;
            update();
        }
        return;
    }
    const bool hot = ButtonRect().contains(pos);
    if (hot != m_hot) {
        m_hot = hot;
        update(ButtonRect());
    }
}

void CColorControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release of a tracked left press counts.
    if (!m_swatchTracking || event->button() != Qt::LeftButton)
        return;
    m_swatchTracking = false;
    m_swatchPressed = false;
    update();
    // The dialog opens only when the release is inside the swatch, so dragging off the swatch
    // cancels the click.
    if (SwatchRect().contains(event->position().toPoint()))
        OpenColorDialog();
}

void CColorControl::keyPressEvent(QKeyEvent* event)
{
    // A held Space opens the dialog once, because auto-repeat presses are ignored.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        OpenColorDialog();
        return;
    }
    // Other keys go to the base class, which lets the parent handle them.
    QWidget::keyPressEvent(event);
}

void CColorControl::leaveEvent(QEvent*)
{
    // Clears the hover state on leave, since no move event reports the pointer leaving.
    if (m_hot) {
        m_hot = false;
        update(ButtonRect());
    }
}

void CColorControl::focusInEvent(QFocusEvent*)
{
    // Focus changes repaint only the swatch, which is where the focus rectangle is drawn.
    update(SwatchRect());
}

void CColorControl::focusOutEvent(QFocusEvent*)
{
    update(SwatchRect());
}

// ---------------------------------------------------------------------------
// CColorButton

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

void CColorButton::SetSwatch(WinApi::COLORREF color)
{
    m_swatch = color;
    update();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton option;
    // The style option is taken from the button's own state, and its text is cleared so only the
    // bevel is drawn.
    initStyleOption(&option);
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    // With kNoColor the button is drawn bare.
    if (m_swatch == kNoColor)
        return;
    // The swatch is inset 5 pixels and shifts one pixel down and right while the button is down,
    // following the pressed bevel.
    QRect inner = rect().adjusted(5, 5, -5, -5);
    if (isDown())
        inner.translate(1, 1);
    p.setPen(palette().color(QPalette::ButtonText));
    p.setBrush(ColorRefToQColor(m_swatch));
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// CHtmlColorControl

CHtmlColorControl::CHtmlColorControl(QWidget* parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_button(new CColorButton(this))
{
    m_combo->setObjectName(CDialog::ObjectNameOf(kComboId));
    m_button->setObjectName(CDialog::ObjectNameOf(kButtonId));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // Visible rows = 200 / (row height + 2): a 16-pixel font gives 200 / 18 = 11 rows. std::max
    // keeps the divisor at least 1.
    m_combo->setMaxVisibleItems(kListHeight / std::max(1, m_combo->fontMetrics().height() + 2));
    // Items follow the order of HtmlColorNames, so a list index is an index into that table, which
    // the activated handler relies on.
    for (const HtmlColorName& entry : HtmlColorNames())
        m_combo->addItem(QString::fromLatin1(entry.name));
    // The control starts with no item chosen, empty text and the swatch at kNoColor.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(QString());
    setFocusProxy(m_combo);
    // Every change of the edit text is stored and parsed again.
    connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_text = text;
        Interpret();
    });
    // A chosen list item sets the colour straight from the table, without parsing and without
    // emitting colorChosen.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= HtmlColorNames().size())
            return;
        m_color = HtmlColorNames()[index].color;
        m_button->SetSwatch(m_color);
    });
    connect(m_button, &QPushButton::clicked, this, &CHtmlColorControl::OpenColorDialog);
    m_button->SetSwatch(kNoColor);
}

void CHtmlColorControl::Interpret()
{
    bool transparent = false;
    // Text that does not parse gives kNoColor; a transparent result also empties the stored text.
    const auto color = ParseHtmlColor(m_text, &transparent);
    const WinApi::COLORREF before = m_color;
    m_color = color.value_or(kNoColor);
    if (transparent)
        m_text.clear();
    // The button is repainted only when the colour changed and the button does not already show
    // it.
    if (m_color != before && m_color != m_button->GetSwatch())
        m_button->SetSwatch(m_color);
}

void CHtmlColorControl::SetText(const QString& text)
{
    m_text = text;
    Interpret();
    // Blocking signals keeps setEditText from firing editTextChanged and running Interpret a
    // second time; index -1 leaves no list item chosen.
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(m_text);
}

QString CHtmlColorControl::GetText() const
{
    // Reads the combo box's live text rather than m_text, and gives empty whenever the text has no
    // colour.
    return m_color == kNoColor ? QString() : m_combo->currentText();
}

void CHtmlColorControl::OpenColorDialog()
{
    // With no current colour, the dialog starts on black.
    const QColor start = m_color == kNoColor ? QColor(Qt::black) : ColorRefToQColor(m_color);
    const QColor chosen = PickColor(start, this);
    // Cancel gives the starting colour back: nothing changes.
    if (chosen == start)
        return;
    const WinApi::COLORREF color = QColorToColorRef(chosen);
    m_color = color;
    // The combo box shows the formatted form of the chosen colour. It is written with signals
    // blocked so that Interpret does not run again over the m_color just set.
    m_text = FormatHtmlColor(color);
    {
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(m_text);
    }
    m_button->SetSwatch(color);
    emit colorChosen();
}

QSize CHtmlColorControl::sizeHint() const
{
    const QSize combo = m_combo->sizeHint();
    // The combo's width plus a square button as wide as the combo is tall, plus a one-pixel gap: a
    // 120×22 combo gives 143×22.
    return {combo.width() + combo.height() + 1, combo.height()};
}

QSize CHtmlColorControl::minimumSizeHint() const
{
    const QSize combo = m_combo->minimumSizeHint();
    return {combo.width() + combo.height() + 1, combo.height()};
}

void CHtmlColorControl::resizeEvent(QResizeEvent*)
{
    const int h = height();
    // The button is a square of the control's height at the right edge; the combo fills the rest,
    // less a one-pixel gap, clamped at zero.
    m_combo->setGeometry(0, 0, std::max(0, width() - h - 1), h);
    m_button->setGeometry(width() - h, 0, h, h);
}

void CHtmlColorControl::focusInEvent(QFocusEvent*)
{
    // Focus that reaches the container goes straight to the combo box, as the focus proxy does.
    m_combo->setFocus();
}

// ---------------------------------------------------------------------------
// Window classes

bool RegisterColorControlClass()
{
    // The factory builds a new control for each parent the table passes in.
    return RegisterControlClass(QStringLiteral("ColorControl32"),
                                [](QWidget* parent) -> QWidget* { return new CColorControl(parent); });
}

bool RegisterHtmlColorControlClass()
{
    return RegisterControlClass(QStringLiteral("HtmlColorControl"),
                                [](QWidget* parent) -> QWidget* { return new CHtmlColorControl(parent); });
}

// ---------------------------------------------------------------------------
// Data exchange

void DDX_ColorControl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, WinApi::COLORREF& color)
{
    // An id that does not name a CColorControl leaves both the control and the variable untouched.
    auto* control = dialog.Item<CColorControl>(controlId);
    if (!control)
        return;
    if (saveAndValidate)
        color = control->GetColor();
    else
        control->SetColor(color);
}

void DDX_HtmlColorControl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& text)
{
    auto* control = dialog.Item<CHtmlColorControl>(controlId);
    if (!control)
        return;
    if (saveAndValidate)
        text = control->GetText();
    else
        control->SetText(text);
}
