/*
 * A colour row that keeps its colour twice: as a 32-bit word with red in the low byte and as the
 * I4 variant value. Every setter keeps the two in step. The value column draws a swatch beside hex
 * text. The list button opens a colour popup, whose picks and "other" requests come back through
 * OnColorPicked and ChooseOtherColor. OnUpdateValue parses typed hex with ReadHexPairs. With alpha
 * enabled, the top byte is the alpha and is shown as a bracketed pair. An automatic colour with
 * its own label can be shown instead of the row's colour.
 */
#include "controls/propgrid/grid_property_color.h"

#include "controls/propgrid/color_popup.h"
#include "controls/propgrid/mask_edit.h"
#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/graphics/log_font.h"
#include "framework/xml/xml_helpers.h"
#include "platform/archive/windows_records.h"
#include "platform/classlib/color_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <array>

namespace {

using WinApi::Rgb;

// Reads up to four hexadecimal pairs as "%2x%2x%2x%2x" does: blanks before
// a pair are skipped, a pair is one or two digits, the first place without
// a digit ends the reading and leaves the rest 0.
std::array<uint32_t, 4> ReadHexPairs(const QString& text)
{
    std::array<uint32_t, 4> parts{};
    qsizetype i = 0;
    for (uint32_t& part : parts) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        int digits = 0;
        // Example: "A1B" reads A1 into the first part and B into the second. The third pair finds
        // no digit, so the reading stops and parts three and four stay 0.
        while (digits < 2 && i < text.size() && isxdigit(text[i].toLatin1())) {
            part = part * 16 + uint32_t(QString(text[i]).toUInt(nullptr, 16));
            ++i;
            ++digits;
        }
        if (digits == 0)
            break;
    }
    return parts;
}

} // namespace

// Built once on the first call; each row's constructor starts its palette from this list.
const std::vector<uint32_t>& CGridPropertyColor::DefaultColors()
{
    // Eight rows of five: darks, full colours, then pale tones, black to white.
    static const std::vector<uint32_t> colors = {
        Rgb(0, 0, 0),       Rgb(153, 51, 0),    Rgb(51, 51, 0),     Rgb(0, 51, 0),      Rgb(0, 51, 102),
        Rgb(0, 0, 128),     Rgb(51, 51, 153),   Rgb(51, 51, 51),    Rgb(128, 0, 0),     Rgb(255, 102, 0),
        Rgb(128, 128, 0),   Rgb(0, 128, 0),     Rgb(0, 128, 128),   Rgb(0, 0, 255),     Rgb(102, 102, 153),
        Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(255, 153, 0),   Rgb(153, 204, 0),   Rgb(51, 153, 102),
        Rgb(51, 204, 204),  Rgb(51, 102, 255),  Rgb(128, 0, 128),   Rgb(153, 153, 153), Rgb(255, 0, 255),
        Rgb(255, 204, 0),   Rgb(255, 255, 0),   Rgb(0, 255, 0),     Rgb(0, 255, 255),   Rgb(0, 204, 255),
        Rgb(153, 51, 102),  Rgb(192, 192, 192), Rgb(255, 153, 204), Rgb(255, 204, 153), Rgb(255, 255, 153),
        Rgb(204, 255, 204), Rgb(204, 255, 255), Rgb(153, 204, 255), Rgb(204, 153, 255), Rgb(255, 255, 255)};
    return colors;
}

CGridPropertyColor::CGridPropertyColor(bool alpha) : m_bAlpha(alpha), m_Colors(DefaultColors())
{
    m_varValue = CPropVariant::I4(0);
    m_varValueOrig = m_varValue;
    // Plain assignment, so the list-button bit replaces any flag bits set earlier rather than
    // being added to them.
    m_dwFlags = kHasList;
}

CGridPropertyColor::CGridPropertyColor(const QString& name, uint32_t color, bool alpha, const QString& description,
                                       uint32_t data)
    : CGridPropertyColor(alpha)
{
    m_strName = name;
    m_strDescr = description;
    m_dwData = data;
    // Sets the colour and its original together, so IsValueChanged starts out false.
    m_Color = m_ColorOrig = color;
    m_varValue = m_varValueOrig = CPropVariant::I4(int32_t(color));
}

CGridPropertyColor::~CGridPropertyColor()
{
    // The popup's pick handlers capture this row, so a popup that is still open is closed here.
    if (m_pPopup)
        m_pPopup->close();
}

void CGridPropertyColor::EnableOtherButton(const QString& label, bool alternativeDialog, bool enable)
{
    m_bOtherButton = enable;
    m_bStdColorDlg = !alternativeDialog;
    // Disabling, or passing an empty label, keeps the earlier caption for the other button.
    if (enable && !label.isEmpty())
        m_strOtherColor = label;
}

void CGridPropertyColor::EnableAutomaticButton(const QString& label, uint32_t automaticColor, bool enable)
{
    m_bAuto = enable;
    m_strAutoColor = label;
    m_ColorAutomatic = automaticColor;
}

QString CGridPropertyColor::FormatProperty()
{
    if (IsAutomaticShown())
        return m_strAutoColor;
    // Each byte prints as two upper-case hex digits in red, green, blue order. With red in the low
    // byte, Rgb(255, 102, 0) formats as FF6600. With alpha 0x80 on top it formats as FF6600 [80].
    const auto byte = [&](int shift) { return QStringLiteral("%1").arg((m_Color >> shift) & 0xFF, 2, 16, QChar(u'0')).toUpper(); };
    QString text = byte(0) + byte(8) + byte(16);
    if (m_bAlpha)
        text += QStringLiteral(" [%1]").arg(byte(24));
    return text;
}

void CGridPropertyColor::OnDrawValue(QPainter& dc, QRect rect)
{
    // The square as high as the row, at most 16 pixels at 96 dots per inch.
    const double dpi = m_pWndList ? m_pWndList->logicalDpiY() : 96.0;
    const int limit = int(16 * dpi / 96.0 + 0.5);
    QRect square(rect.left() + 2, rect.top() + 2, rect.height() - 3, rect.height() - 3);
    // Only a square taller than the limit is shrunk, and it stays centred on its old box. A
    // 27-pixel square at 96 dpi becomes 16 pixels, trimmed by 5 on each side.
    if (square.height() > limit)
        square = QRect(square.left() + (square.width() - limit) / 2, square.top() + (square.height() - limit) / 2,
                       limit, limit);
    DrawColorSquare(dc, square, IsAutomaticShown() ? m_ColorAutomatic : m_Color, IsAutomaticShown());
    // Moves the text right by one row height so it starts past the swatch. AdjustInPlaceEditRect
    // moves the editor by the same amount, so the typed text lines up with it.
    rect.setLeft(rect.left() + rect.height());
    CGridProperty::OnDrawValue(dc, rect);
}

void CGridPropertyColor::AdjustInPlaceEditRect(QRect& editRect, QRect& spinRect)
{
    CGridProperty::AdjustInPlaceEditRect(editRect, spinRect);
    editRect.setLeft(editRect.left() + m_Rect.height());
}

QWidget* CGridPropertyColor::CreateInPlaceEdit(QRect rect, bool& useTextForm)
{
    useTextForm = true;
    // While the automatic colour is shown, the editor is a read-only plain edit. Otherwise it is a
    // masked upper-case hex editor with six digits, plus a bracketed pair when alpha is on.
    if (IsAutomaticShown()) {
        auto* edit = new QLineEdit(m_pWndList->viewport());
        edit->setFrame(false);
        edit->setGeometry(rect);
        edit->setReadOnly(true);
        return edit;
    }
    auto* edit = new CMaskEdit(m_pWndList->viewport());
    edit->setFrame(false);
    edit->setGeometry(rect);
    edit->SetUpperCase(true);
    if (m_bAlpha)
        edit->EnableMask(QStringLiteral("AAAAAA [AA]"), QStringLiteral("______ [__]"), u' ');
    else
        edit->EnableMask(QStringLiteral("AAAAAA"), QStringLiteral("______"), u' ');
    edit->SetValidChars(QStringLiteral("01234567890ABCDEFabcdef"));
    // A disabled row still gets the editor, but read-only.
    edit->setReadOnly(!IsEnabled());
    return edit;
}

bool CGridPropertyColor::OnUpdateValue()
{
    auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data());
    if (!edit)
        return false;
    // Neither the automatic display nor a blank entry changes the colour, yet both report success.
    if (IsAutomaticShown())
        return true;
    auto* masked = qobject_cast<CMaskEdit*>(edit);
    const QString typed = masked ? masked->GetInputText() : edit->text();
    if (typed.trimmed().isEmpty())
        return true;
    const auto parts = ReadHexPairs(typed);
    // Pairs map back to bytes in display order: typing FF6600 gives red 0xFF, green 0x66 and blue
    // 0x00, which is the word 0x0066FF.
    uint32_t color = parts[0] | (parts[1] << 8) | (parts[2] << 16);
    if (m_bAlpha)
        color |= parts[3] << 24;
    // Only a real change rewrites the variant and notifies the owner.
    if (color != m_Color) {
        m_Color = color;
        m_varValue = CPropVariant::I4(int32_t(color));
        if (m_pWndList)
            m_pWndList->OnPropertyChanged(this);
    }
    return true;
}

void CGridPropertyColor::SetColor(uint32_t color)
{
    // The top byte is forced unless automatic is enabled and this is the automatic colour. It
    // becomes the current alpha when alpha is on, and 0xFF otherwise. Without alpha, setting
    // 0x0000FF stores 0xFF0000FF.
    if (!(m_bAuto && color == m_ColorAutomatic)) {
        const uint32_t top = m_bAlpha ? (m_Color >> 24) : 0xFF;
        color = (color & 0xFFFFFF) | (top << 24);
    }
    m_Color = color;
    m_varValue = CPropVariant::I4(int32_t(color));
    Redraw();
    // Refreshes an open editor so its text matches the new colour. A masked editor gets the text
    // through its mask setter.
    if (auto* masked = qobject_cast<CMaskEdit*>(m_pWndInPlace.data()))
        masked->SetMaskedText(FormatProperty());
    else if (auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data()))
        edit->setText(FormatProperty());
}

void CGridPropertyColor::OnColorPicked(uint32_t color)
{
    const uint32_t before = m_Color;
    const bool wasAutomatic = IsAutomaticShown();
    SetColor(color);
    // Compares only the colour bytes, the automatic state and, with alpha, the whole word. So
    // without alpha, a pick that differs only in the forced top byte raises no notification.
    const bool differs = (m_Color & 0xFFFFFF) != (before & 0xFFFFFF) || IsAutomaticShown() != wasAutomatic ||
                         (m_bAlpha && m_Color != before);
    if (differs && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
}

void CGridPropertyColor::ChooseOtherColor()
{
    QColor color = ColorRefToQColor(IsAutomaticShown() ? m_ColorAutomatic : m_Color);
    if (m_bAlpha)
        color.setAlpha(int(m_Color >> 24));
    ColorRequest request;
    request.initial = color;
    request.alpha = m_bAlpha;
    // A false return or an invalid colour leaves the row as it was.
    if (!AskColor(m_pWndList, request, color) || !color.isValid())
        return;
    // The chosen alpha goes into m_Color first, because SetColor keeps the existing top byte when
    // alpha is on.
    if (m_bAlpha)
        m_Color = (m_Color & 0xFFFFFF) | (uint32_t(color.alpha()) << 24);
    OnColorPicked(QColorToColorRef(color));
}

bool CGridPropertyColor::OnClickButton(QPoint)
{
    if (!m_pWndList)
        return true;
    // Only one popup is open at a time: an earlier one is closed before the new one opens.
    if (m_pPopup)
        m_pPopup->close();
    std::vector<WinApi::COLORREF> colors(m_Colors.begin(), m_Colors.end());
    auto* popup = new CColorPopup(colors, m_Color, m_nColumnsNumber, m_ColorAutomatic,
                                  m_bAuto ? m_strAutoColor : QString(), m_bOtherButton ? m_strOtherColor : QString(),
                                  m_pWndList);
    m_pPopup = popup;
    // The grid is the connection context, so both handlers are dropped when the grid is destroyed.
    QObject::connect(popup, &CColorPopup::colorPicked, m_pWndList, [this](WinApi::COLORREF c) { OnColorPicked(c); });
    QObject::connect(popup, &CColorPopup::otherRequested, m_pWndList, [this] { ChooseOtherColor(); });
    // Below the button, at the left edge of the value column.
    const QPoint at(m_pWndList->GetLeftColumnWidth() + 1, m_Rect.bottom() + 1);
    popup->move(m_pWndList->viewport()->mapToGlobal(at));
    popup->show();
    return true;
}

bool CGridPropertyColor::OnKillFocus(QWidget* next)
{
    // Returns false when focus moves into the popup or a widget inside it, and true for any other
    // target.
    return !(m_pPopup && (next == m_pPopup || m_pPopup->isAncestorOf(next)));
}

bool CGridPropertyColor::OnEditKillFocus()
{
    // The open popup takes the focus from the editor; the edit goes on.
    return !(m_pPopup && m_pPopup->isVisible());
}

void CGridPropertyColor::SetValue(const CPropVariant& value)
{
    CGridProperty::SetValue(value);
    // Reads the colour back from the variant after the base stores it, taking the bits of lVal
    // unchanged.
    m_Color = uint32_t(m_varValue.lVal);
}

void CGridPropertyColor::ResetOriginalValue()
{
    CGridProperty::ResetOriginalValue();
    // Restores the colour word from its original, then rebuilds the variant from it so the two
    // agree.
    m_Color = m_ColorOrig;
    m_varValue = CPropVariant::I4(int32_t(m_Color));
}

bool CGridPropertyColor::IsValueChanged() const
{
    // Compares the colour words rather than the variants, so a change in any bit, alpha included,
    // counts.
    return m_Color != m_ColorOrig;
}

void CGridPropertyColor::LoadFromXml(const XmlNode& item)
{
    CGridProperty::LoadFromXml(item);
    // Takes the colour original from the variant original once the base load is done.
    m_ColorOrig = uint32_t(m_varValueOrig.lVal);
    // A "default" child node turns on the automatic button. Its name attribute becomes the label,
    // and its value attribute becomes the colour, with 0 as the fallback.
    const XmlNode automatic = XmlSelectSingleNode(item, QStringLiteral("default"));
    if (!automatic.isNull())
        EnableAutomaticButton(XmlGetAttribute(automatic, QStringLiteral("name")),
                              XmlGetAttributeUInt(automatic, QStringLiteral("value"), 0));
}
