/*
 * Implements a property grid row. A row holds either a value as a CPropVariant together with its
 * original, or, as a group, owned sub-rows; a group may be a value list whose sub-values are
 * edited as one delimited text. The owner grid calls Reposition to give each row its rectangle,
 * the OnDraw methods to paint it and HitTest to route clicks. OnEdit, OnUpdateValue and OnEndEdit
 * run an in-place line edit, masked when a mask, template or valid characters are set, with
 * optional spin buttons. Text becomes a value through TextToVar and a value becomes text through
 * FormatProperty, while SetModifiedFlag compares against the original and passes the state up to a
 * value-list parent.
 */
#include "controls/propgrid/grid_property.h"

#include "controls/propgrid/mask_edit.h"
#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/xml/xml_helpers.h"
#include "platform/winapi/crt_number.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <limits>
#include <tuple>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTextMargin = 4;

int ScaleTo96(const QWidget* w, int pixels)
{
    const double dpi = w ? w->logicalDpiY() : 96.0;
    return int(pixels * dpi / 96.0 + 0.5);
}

// Draws one line with an end ellipsis; true when it had to be cut.
bool DrawCutText(QPainter& dc, const QRect& rect, const QString& text)
{
    const QFontMetrics fm(dc.font());
    const QString shown = fm.elidedText(text, Qt::ElideRight, rect.width());
    dc.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    return shown != text;
}

} // namespace

CGridProperty::CGridProperty(const QString& name, const CPropVariant& value, const QString& description, uint32_t data,
                             const QString& editMask, const QString& editTemplate, const QString& validChars)
    : m_varValue(value), m_varValueOrig(value), m_dwData(data), m_strName(name), m_strDescr(description),
      m_strEditMask(editMask), m_strEditTempl(editTemplate), m_strValidChars(validChars)
{
    // A bool row gets a list button and takes no typing.
    if (value.vt == VT_BOOL)
        m_dwFlags |= kHasList | kNoTyping;
}

CGridProperty::CGridProperty(const QString& groupName, uint32_t data, bool isValueList)
    : m_dwData(data), m_bGroup(true), m_bExpanded(!isValueList), m_bIsValueList(isValueList), m_strName(groupName)
{
}

CGridProperty::CGridProperty() = default;

CGridProperty::~CGridProperty()
{
    // The editor widgets are released first, then every owned sub-row, whose own destructors
    // recurse through their sub-rows.
    OnDestroyWindow();
    for (CGridProperty* sub : m_lstSubItems)
        delete sub;
}

bool CGridProperty::IsTypeableType(VARTYPE vt)
{
    switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BSTR: case VT_UI1: case VT_UI2: case VT_UI4: case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// Clears the flag before SetValue, which redraws, so the row repaints as unmodified; each sub-row
// is reset the same way.
void CGridProperty::ResetOriginalValue()
{
    m_bIsModified = false;
    SetValue(m_varValueOrig);
    for (CGridProperty* sub : m_lstSubItems)
        sub->ResetOriginalValue();
}

void CGridProperty::OnDrawName(QPainter& dc, QRect rect)
{
    // Value-list children are indented by one row height, the width of the parent's expand-box
    // column in HitTest.
    if (m_pParent && m_pParent->m_bIsValueList)
        rect.setLeft(rect.left() + m_Rect.height());
    const bool selected = IsSelected();
    const QPalette& pal = m_pWndList ? m_pWndList->palette() : QApplication::palette();
    if (selected) {
        // Selection shows in highlight colours only while the grid has focus, and in button
        // colours otherwise.
        const bool active = m_pWndList && m_pWndList->hasFocus();
        dc.fillRect(rect, active ? pal.highlight() : pal.button());
        dc.setPen(active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
    } else {
        dc.setPen(pal.color(IsEnabled() ? QPalette::Text : QPalette::PlaceholderText));
    }
    const QRect text = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    // The result records whether the name had to be cut with an ellipsis.
    m_bNameIsTruncated = DrawCutText(dc, text, m_strName);
}

void CGridProperty::OnDrawValue(QPainter& dc, QRect rect)
{
    // Plain groups and rows flagged kDisabledNoValue draw no value; a value list shows its joined
    // sub-values.
    if ((m_bGroup && !m_bIsValueList) || (m_dwFlags & kDisabledNoValue))
        return;
    QFont saved = dc.font();
    // Bold marks a modified value only when the grid has marking switched on; the font is restored
    // afterwards so later drawing is not affected.
    if (m_bIsModified && m_pWndList && m_pWndList->IsMarkModifiedProperties())
        dc.setFont(m_pWndList->GetBoldFont());
    const QPalette& pal = m_pWndList ? m_pWndList->palette() : QApplication::palette();
    dc.setPen(pal.color(IsEnabled() ? QPalette::Text : QPalette::PlaceholderText));
    m_bValueIsTruncated = DrawCutText(dc, rect.adjusted(kTextMargin, 0, -kTextMargin, 0), FormatProperty());
    dc.setFont(saved);
}

void CGridProperty::OnDrawExpandBox(QPainter& dc, QRect rect)
{
    // A value list paints its box area in the base colour first.
    if (m_bIsValueList)
        dc.fillRect(rect, m_pWndList ? m_pWndList->palette().base() : QApplication::palette().base());
    const int size = ScaleTo96(m_pWndList, 9);
    // The box is centred in the rectangle; the horizontal bar is always drawn and the vertical one
    // only when collapsed, giving a minus when expanded and a plus when collapsed.
    const QRect box(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
    dc.setPen(QColor(128, 128, 128));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(box.adjusted(0, 0, -1, -1));
    dc.setPen(Qt::black);
    const int mid = box.top() + size / 2;
    dc.drawLine(box.left() + 2, mid, box.right() - 2, mid);
    if (!m_bExpanded) {
        const int cx = box.left() + size / 2;
        dc.drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
    }
}

void CGridProperty::OnDrawButton(QPainter& dc, QRect rect, const QString& caption)
{
    QWidget* w = m_pWndList;
    QStyle* style = w ? w->style() : QApplication::style();
    dc.fillRect(rect, w ? w->palette().button() : QApplication::palette().button());
    QStyleOptionButton opt;
    opt.rect = rect;
    opt.palette = w ? w->palette() : QApplication::palette();
    opt.state = QStyle::State_Raised;
    if (IsEnabled())
        opt.state |= QStyle::State_Enabled;
    if (m_bButtonIsDown)
        opt.state |= QStyle::State_Sunken;
    // A list row draws a bare panel with a down arrow, with no caption and no focus frame.
    if (m_dwFlags & kHasList) {
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &dc, w);
        QStyleOption arrow = opt;
        arrow.rect = rect.adjusted(3, 3, -3, -3);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &dc, w);
        return;
    }
    // Other buttons show their caption, or three dots when none is given.
    opt.text = caption.isEmpty() ? QStringLiteral("...") : caption;
    style->drawControl(QStyle::CE_PushButton, &opt, &dc, w);
    if (m_bButtonIsFocused) {
        QStyleOptionFocusRect focus;
        focus.rect = rect.adjusted(2, 2, -2, -2);
        focus.palette = opt.palette;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &dc, w);
    }
}

void CGridProperty::OnDrawDescription(QPainter& dc, QRect rect)
{
    QFont saved = dc.font();
    if (m_pWndList)
        dc.setFont(m_pWndList->GetBoldFont());
    // The name takes one bold line, and the body starts 2 pixels below it in the normal font.
    const int lineHeight = QFontMetrics(dc.font()).height();
    DrawCutText(dc, QRect(rect.left(), rect.top(), rect.width(), lineHeight), m_strName);
    dc.setFont(saved);
    QRect body = rect;
    body.setTop(rect.top() + lineHeight + 2);
    const QFontMetrics fm(dc.font());
    // Word-wrapped with the last visible line cut with an ellipsis.
    const int lines = std::max(1, body.height() / std::max(1, fm.height()));
    QString text;
    {
        // Words are split on single spaces only; a word wider than the body stays alone on its
        // line instead of being broken.
        QStringList words = m_strDescr.split(u' ');
        QStringList out;
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fm.horizontalAdvance(candidate) > body.width() && !line.isEmpty()) {
                out << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.isEmpty())
            out << line;
        if (out.size() > lines) {
            QString last = out.mid(lines - 1).join(u' ');
            out = out.mid(0, lines - 1);
            out << fm.elidedText(last, Qt::ElideRight, body.width());
        }
        text = out.join(u'\n');
    }
    dc.drawText(body, Qt::AlignLeft | Qt::AlignTop, text);
}

QString CGridProperty::FormatProperty()
{
    // Without an owner grid every row formats as empty text.
    if (!m_pWndList)
        return {};
    if (m_bIsValueList) {
        QStringList parts;
        for (CGridProperty* sub : m_lstSubItems)
            parts << sub->FormatProperty();
        // Sub-values are joined with the grid's delimiter plus a space, so with a comma delimiter
        // three sub-values show as "1, 2, 3".
        return parts.join(QString(m_pWndList->GetListDelimiter()) + u' ');
    }
    const CPropVariant& v = m_varValue;
    switch (v.vt) {
    case VT_I2: return QString::number(v.iVal);
    case VT_I4: case VT_INT: return QString::number(v.lVal);
    case VT_UI1: return QString::number(v.bVal);
    case VT_UI2: return QString::number(v.uiVal);
    case VT_UI4: case VT_UINT: return QString::number(v.ulVal);
    case VT_BSTR: return v.bstrVal;
    default: return QStringLiteral("*** error ***");
    }
}

bool CGridProperty::TextToVar(const QString& text)
{
    // Numbers are read as the C run time reads a 32-bit long: blanks, a sign,
    // the digits up to the first other character, 0 without digits.
    qsizetype end = 0;
    const int32_t n = WinApi::wcstol(text, &end, 10);
    switch (m_varValue.vt) {
    // Narrower types keep only the low bits of the parsed long: 70000 read into VT_I2 becomes
    // 4464.
    case VT_I2: m_varValue = CPropVariant::I2(int16_t(n)); return true;
    case VT_I4: case VT_INT: m_varValue = CPropVariant::I4(n); return true;
    case VT_UI1: m_varValue = CPropVariant::UI1(uint8_t(n)); return true;
    // For these unsigned types only the value field is written, and the type tag stays as it was.
    case VT_UI2: m_varValue.uiVal = uint16_t(n); return true;
    case VT_UI4: case VT_UINT: m_varValue.ulVal = uint32_t(n); return true;
    case VT_BSTR: m_varValue.bstrVal = text; return true;
    default: return false;
    }
}

bool CGridProperty::OnUpdateValue()
{
    auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data());
    if (!edit)
        return true;
    const QString text = edit->text();
    // The text is compared with the formatted value before parsing, so the grid hears of a change
    // only when the text differs from what was shown.
    const bool changed = text != FormatProperty();
    if (m_bIsValueList) {
        // Pieces go to sub-rows by position, each trimmed; extra pieces are dropped, sub-rows
        // without a piece keep their value, and without a grid a comma splits.
        const QStringList pieces = text.split(m_pWndList ? m_pWndList->GetListDelimiter() : QChar(u','));
        for (size_t i = 0; i < m_lstSubItems.size() && i < size_t(pieces.size()); ++i)
            m_lstSubItems[i]->TextToVar(pieces[qsizetype(i)].trimmed());
    } else if (!TextToVar(text)) {
        return false;
    }
    // The change is reported only when the row has an owner grid.
    if (changed && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return true;
}

QFont CGridProperty::EditFont() const
{
    if (!m_pWndList)
        return QApplication::font();
    return m_bIsModified && m_pWndList->IsMarkModifiedProperties() ? m_pWndList->GetBoldFont() : m_pWndList->font();
}

bool CGridProperty::OnEdit(QPoint)
{
    // Only rows with a value field and an owner grid get an editor.
    if (!HasValueField() || !m_pWndList)
        return false;
    QRect editRect, spinRect;
    // The rectangles come first, because the spin box takes its space from the edit's right end.
    AdjustInPlaceEditRect(editRect, spinRect);
    bool useText = false;
    QWidget* editor = CreateInPlaceEdit(editRect, useText);
    if (!editor)
        return false;
    m_pWndInPlace = editor;
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A masked edit gets its text through its own setter, a plain line edit through setText.
    if (auto* masked = qobject_cast<CMaskEdit*>(editor); masked && useText)
        masked->SetMaskedText(FormatProperty());
    else if (line && useText)
        line->setText(FormatProperty());
    if (m_dwFlags & kHasSpin)
        m_pWndSpin = CreateSpinControl(spinRect);
    editor->setFont(EditFont());
    // The grid filters the editor's events, so it sees them before the editor does.
    editor->installEventFilter(m_pWndList);
    editor->show();
    editor->setFocus();
    if (line && (!AllowEdit() || !IsEnabled()))
        line->setReadOnly(true);
    m_bInPlaceEdit = true;
    return true;
}

QWidget* CGridProperty::CreateInPlaceEdit(QRect rect, bool& useTextForm)
{
    // Bools and value lists get a line edit as well as the typeable types; any other type gets no
    // editor, and OnEdit fails.
    if (!IsTypeableType(m_varValue.vt) && m_varValue.vt != VT_BOOL && !m_bIsValueList)
        return nullptr;
    QLineEdit* edit = nullptr;
    if (!m_strEditMask.isEmpty() || !m_strEditTempl.isEmpty() || !m_strValidChars.isEmpty()) {
        auto* masked = new CMaskEdit(m_pWndList->viewport());
        // Mask and template count only together.
        if (!m_strEditMask.isEmpty() && !m_strEditTempl.isEmpty())
            masked->EnableMask(m_strEditMask, m_strEditTempl, u' ');
        // Valid characters apply whether or not a mask is enabled.
        masked->SetValidChars(m_strValidChars);
        edit = masked;
    } else {
        edit = new QLineEdit(m_pWndList->viewport());
    }
    edit->setFrame(false);
    edit->setGeometry(rect);
    edit->setReadOnly(!AllowEdit() || !IsEnabled());
    // Tells the caller to fill the editor with the formatted text.
    useTextForm = true;
    return edit;
}

QWidget* CGridProperty::CreateSpinControl(QRect rect)
{
    // Two stacked arrows stepping the editor's integer text within the
    // range; they never take the focus, so the edit goes on.
    auto* spin = new QWidget(m_pWndList->viewport());
    spin->setGeometry(rect);
    spin->setObjectName(QStringLiteral("spin"));
    spin->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [name, arrow, step] :
         {std::tuple{"up", Qt::UpArrow, 1}, std::tuple{"down", Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(spin);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const int delta = step;
        // The lambda's context is the button, so deleting the spin box in OnDestroyWindow also
        // drops the connection; auto-repeat keeps emitting clicked while an arrow is held.
        QObject::connect(button, &QToolButton::clicked, button, [this, delta] { StepSpin(delta); });
        layout->addWidget(button);
    }
    spin->show();
    return spin;
}

bool CGridProperty::StepSpin(int delta)
{
    auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data());
    // Steps only when the editor is a line edit, the spin flag is set and the row is editable and
    // enabled.
    if (!edit || !(m_dwFlags & kHasSpin) || !AllowEdit() || !IsEnabled())
        return false;
    // Without a range the whole 32-bit range; a range given the wrong way
    // round is the same range.
    int64_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    // Bounds are taken only when they are not both 0: with no range, a step up from 2147483647 is
    // computed in 64 bits and clamped back to 2147483647.
    if (m_nMinValue != 0 || m_nMinValue != m_nMaxValue) {
        low = std::min(m_nMinValue, m_nMaxValue);
        high = std::max(m_nMinValue, m_nMaxValue);
    }
    qsizetype end = 0;
    // Text without leading digits parses as 0, so the first step from empty text gives 1 or -1,
    // clamped to the range.
    const int64_t value = std::clamp(int64_t(WinApi::wcstol(edit->text(), &end, 10)) + delta, low, high);
    edit->setText(QString::number(value));
    // The whole text is selected so that typing replaces the stepped value.
    edit->selectAll();
    return true;
}

bool CGridProperty::OnEndEdit()
{
    // The button state is cleared before the editors go, so the next draw shows a raised button
    // without focus.
    m_bButtonIsDown = false;
    m_bButtonIsFocused = false;
    OnDestroyWindow();
    return true;
}

void CGridProperty::OnDestroyWindow()
{
    // hide removes the widgets from view at once, while deleteLater defers their deletion to the
    // event loop, so this may run from inside the editor's own event handling.
    if (m_pWndInPlace) {
        m_pWndInPlace->hide();
        m_pWndInPlace->deleteLater();
    }
    if (m_pWndSpin) {
        m_pWndSpin->hide();
        m_pWndSpin->deleteLater();
    }
    // The pointers are cleared, so a second call, such as the destructor's call after OnEndEdit,
    // does nothing.
    m_pWndInPlace = nullptr;
    m_pWndSpin = nullptr;
    m_bInPlaceEdit = false;
}

bool CGridProperty::OnClickButton(QPoint)
{
    // Does nothing and answers true; OnDblClk reports a change only if the formatted value differs
    // afterwards.
    return true;
}

bool CGridProperty::OnClickValue(QEvent* mouseEvent, QPoint point)
{
    if (!m_pWndInPlace)
        return false;
    // A click inside the spin box's geometry goes to the spin box, and any other click goes to the
    // editor.
    QWidget* target = m_pWndSpin && m_pWndSpin->geometry().contains(point) ? m_pWndSpin.data() : m_pWndInPlace.data();
    if (auto* me = dynamic_cast<QMouseEvent*>(mouseEvent)) {
        // The point is mapped from the viewport to the target before the event is resent; events
        // other than mouse events are not forwarded, but the call still answers true.
        const QPointF local = target->mapFrom(m_pWndList->viewport(), point);
        QMouseEvent copy(me->type(), local, target->mapToGlobal(local), me->button(), me->buttons(), me->modifiers());
        QApplication::sendEvent(target, &copy);
    }
    return true;
}

bool CGridProperty::OnDblClk(QPoint point)
{
    if (!m_pWndInPlace || !(m_dwFlags & kHasButton))
        return false;
    const QString before = FormatProperty();
    // The grid hears of a change only when the button altered what the row shows.
    if (OnClickButton(point) && FormatProperty() != before && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return true;
}

bool CGridProperty::OnSetCursor() const
{
    // True only for a row that is not editing, is editable and enabled, and is of a typeable type
    // or a value list.
    if (m_bInPlaceEdit || !AllowEdit() || !IsEnabled())
        return false;
    return IsTypeableType(m_varValue.vt) || m_bIsValueList;
}

bool CGridProperty::PushChar(QChar ch)
{
    auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data());
    // The first typed key replaces the whole text.
    if (!m_pWndInPlace)
        return false;
    const bool canType = AllowEdit() && IsEnabled();
    // A value list takes any key except '+' and '-'; those two fall through and end the edit.
    if (m_bIsValueList && canType && ch != u'+' && ch != u'-') {
        if (edit) {
            edit->clear();
            edit->insert(QString(ch));
        }
        return true;
    }
    if (IsTypeableType(m_varValue.vt)) {
        if (canType) {
            if (edit) {
                edit->clear();
                edit->insert(QString(ch));
            }
            return true;
        }
        // On a read-only row, a space acts as a button double-click; any other key there just ends
        // the edit.
        if (ch == u' ')
            OnDblClk(QPoint(-1, -1));
    } else if (!canType && ch == u' ') {
        OnDblClk(QPoint(-1, -1));
    }
    OnEndEdit();
    return false;
}

void CGridProperty::AdjustButtonRect()
{
    m_rectButton = m_Rect;
    // The button is a square of row height at the right end, narrowed by 3 pixels on its left and
    // starting 1 pixel below the top: in a row from x=0 to 199 that is 20 high, it spans x=183 to
    // 199.
    m_rectButton.setLeft(m_Rect.right() + 1 - m_Rect.height() + 3);
    m_rectButton.setTop(m_Rect.top() + 1);
}

void CGridProperty::AdjustInPlaceEditRect(QRect& editRect, QRect& spinRect)
{
    const int nameWidth = m_pWndList ? m_pWndList->GetLeftColumnWidth() : 0;
    const bool bold = m_bIsModified && m_pWndList && m_pWndList->IsMarkModifiedProperties();
    const int margin = m_pWndList ? m_pWndList->GetEditLeftMargin(bold) : 0;
    // The edit is 2 pixels shorter at top and bottom and starts just past the name column, shifted
    // left by the grid's margin for the font in use.
    editRect = m_Rect.adjusted(0, 2, 0, -2);
    editRect.setLeft(m_Rect.left() + nameWidth + 5 - margin);
    if (HasButton()) {
        AdjustButtonRect();
        editRect.setRight(m_rectButton.left() - 1);
    }
    if (m_dwFlags & kHasSpin) {
        // The spin box is a row-height square taken from the edit's right end, after any button
        // has taken its space.
        spinRect = QRect(editRect.right() + 1 - m_Rect.height(), m_Rect.top() + 1, m_Rect.height(), m_Rect.height());
        editRect.setRight(spinRect.left() - 1);
    } else {
        spinRect = QRect();
    }
}

void CGridProperty::SetValue(const CPropVariant& value)
{
    CPropVariant v = value;
    // A value of another type is converted to the row's type, which throws when that is
    // impossible; a row with no type takes any type.
    if (m_varValue.vt != VT_EMPTY && v.vt != m_varValue.vt)
        v.ChangeTypeOrThrow(m_varValue.vt);
    // An open editor is closed first and reopened through the grid after the change, so it shows
    // the new text.
    const bool wasEditing = m_bInPlaceEdit;
    if (wasEditing)
        OnEndEdit();
    m_varValue = v;
    Redraw();
    if (wasEditing && m_pWndList)
        m_pWndList->EditItem(this);
}

bool CGridProperty::IsSelected() const
{
    return m_pWndList && m_pWndList->GetCurSel() == this;
}

QString CGridProperty::ResolveCaption(const XmlNode& item, const QString& name)
{
    // Names starting with '#' are ids into the description's string table.
    if (!name.startsWith(u'#'))
        return name;
    try {
        const XmlDocument doc = XmlGetOwnerDocument(item);
        const XmlElement root = XmlGetDocumentElement(doc);
        // The first "strings/item" of that id, walked without a query: a
        // description names many captions, each looked up in a long table.
        const QString id = name.mid(1);
        for (const XmlNode& strings : XmlChildElementsNamed(root, QStringLiteral("strings"))) {
            for (const XmlNode& found : XmlChildElementsNamed(strings, QStringLiteral("item"))) {
                if (found.attribute(QStringLiteral("id")) == id)
                    return XmlGetAttribute(found, QStringLiteral("name"));
            }
        }
    } catch (const CComException&) {
    }
    // An id that is not found, or an XML error, leaves the name as given, '#' included.
    return name;
}

void CGridProperty::LoadFromXml(const XmlNode& item)
{
    SetName(ResolveCaption(item, XmlGetAttribute(item, QStringLiteral("name"))));
    const XmlNode ld = XmlSelectSingleNode(item, QStringLiteral("ld"));
    m_strDescr = ld.isNull() ? QString() : XmlGetText(ld);
    m_dwData = XmlGetAttributeUInt(item, QStringLiteral("data"), 0);
    const XmlNode valueNode = XmlSelectSingleNode(item, QStringLiteral("value"));
    // A missing value node or empty text keeps the current value.
    if (valueNode.isNull())
        return;
    const QString text = XmlGetText(valueNode);
    if (text.isEmpty())
        return;
    // Descriptions are files, so their numbers are read locale-free.
    CPropVariant v = CPropVariant::Text(text);
    // The text is converted to the row's current type, throwing when it cannot be; a row with no
    // type keeps the value as text.
    if (m_varValue.vt != VT_EMPTY)
        v.ChangeTypeOrThrow(m_varValue.vt);
    SetValue(v);
    // The original follows the loaded value only when it had no type or the same type, so a later
    // ResetOriginalValue returns to what was loaded.
    if (m_varValueOrig.vt == VT_EMPTY || m_varValueOrig.vt == v.vt)
        m_varValueOrig = m_varValue;
}

bool CGridProperty::IsValueChanged() const
{
    const CPropVariant& a = m_varValue;
    const CPropVariant& b = m_varValueOrig;
    // Values of different types never count as changed.
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    // The 16-bit types, bool included, compare through uiVal, and the 32-bit integer types through
    // ulVal.
    case VT_I2: case VT_BOOL: case VT_UI2: return a.uiVal != b.uiVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: return a.ulVal != b.ulVal;
    case VT_R4: return a.fltVal != b.fltVal;
    case VT_R8: return a.dblVal != b.dblVal;
    case VT_BSTR: return a.bstrVal != b.bstrVal;
    case VT_UI1: return a.bVal != b.bVal;
    default: return false;
    }
}

bool CGridProperty::OnActivateByTab()
{
    if (!m_pWndList)
        return false;
    // Tab on an enabled row that is not editing opens its editor with all text selected; on an
    // editing row with a button, it toggles the button's focus.
    if (!m_bInPlaceEdit) {
        if (!IsEnabled())
            return false;
        if (m_pWndList->EditItem(this)) {
            if (auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data()))
                edit->selectAll();
        }
        return true;
    }
    if (HasButton()) {
        m_bButtonIsFocused = !m_bButtonIsFocused;
        Redraw();
        return true;
    }
    return false;
}

bool CGridProperty::PreTranslateMessage(QEvent*)
{
    return false;
}

bool CGridProperty::IsInTree(const CGridProperty* property) const
{
    if (property == this)
        return true;
    return std::any_of(m_lstSubItems.begin(), m_lstSubItems.end(),
                       [&](const CGridProperty* sub) { return sub->IsInTree(property); });
}

bool CGridProperty::AddSubItem(CGridProperty* property)
{
    // Refuses rows that are not groups, null, the group itself, and any row that already contains
    // this group, since adding it would form a cycle.
    if (!m_bGroup || !property || property == this || property->IsInTree(this))
        return false;
    // A row with a parent or an owner belongs to a tree already; asking them
    // keeps adding many rows free of searches through the tree.
    if (property->m_pParent || property->m_pWndList)
        return false;
    // The adopted row takes this group's grid, down through its own sub-rows, and from now on the
    // group deletes it in its destructor.
    property->m_pParent = this;
    property->SetOwnerList(m_pWndList);
    m_lstSubItems.push_back(property);
    return true;
}

CGridProperty* CGridProperty::GetSubItem(int index) const
{
    if (index < 0 || index >= int(m_lstSubItems.size()))
        return nullptr;
    return m_lstSubItems[size_t(index)];
}

int CGridProperty::GetExpandedSubItems() const
{
    // Counts the rows shown below this one: each sub-row of an expanded group plus what that
    // sub-row shows itself; a collapsed group counts 0.
    if (!m_bExpanded)
        return 0;
    int count = 0;
    for (const CGridProperty* sub : m_lstSubItems)
        count += 1 + sub->GetExpandedSubItems();
    return count;
}

void CGridProperty::Expand(bool expand)
{
    // Empty groups never change state, and an unchanged state skips the relayout.
    if (!m_bGroup || m_lstSubItems.empty() || m_bExpanded == expand)
        return;
    m_bExpanded = expand;
    if (m_pWndList)
        m_pWndList->AdjustLayout();
}

// Only integer types accept spin buttons; the bounds are stored even when spinning is switched
// off.
bool CGridProperty::EnableSpinControl(bool enable, int32_t minimum, int32_t maximum)
{
    switch (m_varValue.vt) {
    case VT_I2: case VT_I4: case VT_UI1: case VT_UI2: case VT_UI4: case VT_INT: case VT_UINT: break;
    default: return false;
    }
    m_nMinValue = minimum;
    m_nMaxValue = maximum;
    if (enable)
        m_dwFlags |= kHasSpin;
    else
        m_dwFlags &= ~kHasSpin;
    return true;
}

CGridProperty* CGridProperty::HitTest(QPoint point, ClickArea* area)
{
    // Reposition gives hidden rows an empty rectangle, so they never match here.
    if (m_Rect.isValid() && m_Rect.contains(point)) {
        if (area) {
            const int nameWidth = m_pWndList ? m_pWndList->GetLeftColumnWidth() : 0;
            // The first row height of a group is its expand box; in a value list, the rest splits
            // at the name column as in a plain row.
            if (m_bGroup && point.x() < m_Rect.left() + m_Rect.height())
                *area = ClickExpandBox;
            else if (m_bGroup && !m_bIsValueList)
                *area = ClickName;
            else if (HasValueField() && point.x() > nameWidth)
                *area = ClickValue;
            else
                *area = ClickName;
        }
        return this;
    }
    // Sub-rows are searched depth first, in order, and the first hit wins.
    for (CGridProperty* sub : m_lstSubItems) {
        if (CGridProperty* hit = sub->HitTest(point, area))
            return hit;
    }
    return nullptr;
}

void CGridProperty::Redraw()
{
    if (!m_pWndList)
        return;
    m_pWndList->InvalidateRow(this);
    // A value-list parent shows its children's values, so it repaints with a child, and a value
    // list repaints all of its children.
    if (m_pParent && m_pParent->m_bIsValueList)
        m_pWndList->InvalidateRow(m_pParent);
    if (m_bIsValueList)
        for (CGridProperty* sub : m_lstSubItems)
            m_pWndList->InvalidateRow(sub);
}

bool CGridProperty::IsParentExpanded() const
{
    // A row counts as shown only if every ancestor up to the root is expanded.
    for (const CGridProperty* p = m_pParent; p; p = p->m_pParent)
        if (!p->m_bExpanded)
            return false;
    return true;
}

bool CGridProperty::IsSubItem(const CGridProperty* property) const
{
    return property != this && IsInTree(property);
}

void CGridProperty::SetModifiedFlag()
{
    bool modified = IsValueChanged();
    // A value list is modified when any sub-row is, whatever its own value; the result is passed
    // up to a value-list parent so its bold marking follows.
    if (m_bIsValueList)
        modified = std::any_of(m_lstSubItems.begin(), m_lstSubItems.end(),
                               [](const CGridProperty* sub) { return sub->m_bIsModified; });
    m_bIsModified = modified;
    if (m_pParent && m_pParent->m_bIsValueList)
        m_pParent->SetModifiedFlag();
    Redraw();
}

void CGridProperty::SetName(const QString& name, bool redraw)
{
    m_strName = name;
    if (redraw)
        Redraw();
}

void CGridProperty::SetOwnerList(CMFCPropertyGridCtrl* grid)
{
    // The grid pointer is set down the whole subtree.
    m_pWndList = grid;
    for (CGridProperty* sub : m_lstSubItems)
        sub->SetOwnerList(grid);
}

// Lays rows out top to bottom: y is the next free top and advances one row height per visible row,
// and each level indents by one row height, so at level 2 with 20-pixel rows a row starts 40
// pixels in and is 40 narrower. Rows under a collapsed group get empty rectangles.
void CGridProperty::Reposition(int& y, int level, bool visible)
{
    const QRect old = m_Rect;
    m_bIsVisible = visible;
    if (visible && m_pWndList) {
        const int h = m_pWndList->GetRowHeight();
        const QRect list = m_pWndList->GetListRect();
        m_Rect = QRect(list.left() + level * h, y, list.width() - level * h, h);
        y += h;
        if (HasButton())
            AdjustButtonRect();
        else
            m_rectButton = QRect();
    } else {
        m_Rect = QRect();
        m_rectButton = QRect();
    }
    // OnPosSizeChanged runs only when the rectangle actually changed, and it receives the old one.
    if (old != m_Rect)
        OnPosSizeChanged(old);
    for (CGridProperty* sub : m_lstSubItems)
        sub->Reposition(y, level + 1, visible && m_bExpanded);
}
