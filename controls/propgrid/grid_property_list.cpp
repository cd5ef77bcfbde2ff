/*
 * A drop-down list row whose value is a variant holding text, a Boolean or an integer. The integer
 * is the option's index until any option carries data other than -1; from then on it is that
 * option's data. GetCurSel and StoreOption translate between the variant and an option index for
 * each form, and formatting, cycling and selection all go through them. OnEdit builds the combo
 * box lazily, OnClickButton opens it, and OnSelectCombo stores the pick and tears the box down
 * through OnDestroyWindow, which the destructor also calls. A Boolean row is this list with the
 * options True (1) and False (0).
 */
#include "controls/propgrid/grid_property_list.h"

#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/message_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>
#include <functional>

namespace {

constexpr uint32_t kTrueTextId = 1290;
constexpr uint32_t kFalseTextId = 1291;

// The drop-down box tells its row when its list closes.
class CPropListCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // This is set by OnEdit and cleared by OnDestroyWindow before the box goes, so the row hears
    // when the list closes.
    std::function<void()> onHide;
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (onHide)
            onHide();
    }
};

} // namespace

CGridPropertyList::CGridPropertyList()
{
    // A value of -1 selects nothing, since without data mode GetCurSel returns the integer as it
    // is.
    m_varValue = CPropVariant::I4(-1);
    m_varValueOrig = m_varValue;
    m_dwFlags = kHasList;
}

CGridPropertyList::CGridPropertyList(const QString& name, const QString& description, uint32_t data)
    : CGridPropertyList()
{
    m_strName = name;
    m_strDescr = description;
    m_dwData = data;
}

CGridPropertyBool::CGridPropertyBool(const QString& name, bool value, const QString& description, uint32_t data)
    : CGridPropertyList(name, description, data)
{
    m_varValue = CPropVariant::Bool(value);
    m_varValueOrig = m_varValue;
    // With no typing allowed, the Boolean row changes only through the list or by cycling.
    m_dwFlags = kHasList | kNoTyping;
    AddOption(LoadResourceString(kTrueTextId, QStringLiteral("True")), 1);
    AddOption(LoadResourceString(kFalseTextId, QStringLiteral("False")), 0);
}

CGridPropertyList::~CGridPropertyList()
{
    // The class-qualified call makes this class's teardown run during destruction, so the hide
    // callback and the connection are removed while the row still exists.
    CGridPropertyList::OnDestroyWindow();
}

int CGridPropertyList::AddOption(const QString& text, int32_t data)
{
    m_options.push_back({text, data});
    // One option with data other than -1 switches the whole list into data mode, and it never
    // switches back.
    if (data != -1)
        m_bDataMode = true;
    return int(m_options.size()) - 1;
}

int CGridPropertyList::FindOption(const QString& text) const
{
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i].text == text)
            return int(i);
    return -1;
}

int CGridPropertyList::GetCurSel() const
{
    if (m_varValue.vt == VT_BSTR)
        return m_varValue.bstrVal.isEmpty() ? -1 : FindOption(m_varValue.bstrVal);
    if (m_varValue.vt == VT_BOOL) {
        // A Boolean list: the option whose data is 0 stands for false, any
        // other for true.
        for (size_t i = 0; i < m_options.size(); ++i)
            if ((m_options[i].data != 0) == (m_varValue.boolVal != 0))
                return int(i);
        return -1;
    }
    if (m_bDataMode) {
        for (size_t i = 0; i < m_options.size(); ++i)
            if (m_options[i].data == m_varValue.lVal)
                return int(i);
        return -1;
    }
    // In plain index mode the integer is returned as it is, even out of range, and callers check
    // it against the option count.
    return m_varValue.lVal;
}

void CGridPropertyList::StoreOption(int index)
{
    const CPropListItem& option = m_options[size_t(index)];
    if (m_varValue.vt == VT_BSTR)
        m_varValue.bstrVal = option.text;
    else if (m_varValue.vt == VT_BOOL)
        m_varValue.boolVal = option.data != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    else
        m_varValue.lVal = m_bDataMode ? option.data : index;
}

QString CGridPropertyList::GetOptionText(int32_t value) const
{
    int index = value;
    if (m_bDataMode) {
        // In data mode the value is looked up as data. When no option carries it, the value is
        // used as an index instead.
        const auto it = std::find_if(m_options.begin(), m_options.end(),
                                     [&](const CPropListItem& o) { return o.data == value; });
        if (it != m_options.end())
            index = int(it - m_options.begin());
    }
    if (index < 0 || index >= int(m_options.size()))
        return {};
    return m_options[size_t(index)].text;
}

QString CGridPropertyList::FormatProperty()
{
    if (m_varValue.vt == VT_BSTR)
        return m_varValue.bstrVal;
    const int index = GetCurSel();
    return index >= 0 && index < int(m_options.size()) ? m_options[size_t(index)].text : QString();
}

bool CGridPropertyList::SetCurSel(int index)
{
    if (index < 0 || index >= int(m_options.size()))
        return false;
    if (m_varValue.vt == VT_BSTR) {
        // A text value is replaced through SetValue; the other forms are written in place by
        // StoreOption and then redrawn.
        SetValue(CPropVariant::Text(m_options[size_t(index)].text));
    } else {
        StoreOption(index);
        Redraw();
    }
    // The index is remembered so that picking the same option again in the box is not treated as a
    // change.
    m_nLastSel = index;
    if (m_pCombo)
        m_pCombo->setCurrentIndex(index);
    return true;
}

int32_t CGridPropertyList::GetSelectedData() const
{
    const int index = GetCurSel();
    if (index < 0 || index >= int(m_options.size()))
        return -1;
    return m_options[size_t(index)].data;
}

bool CGridPropertyList::SelectByData(int32_t data)
{
    const auto it =
        std::find_if(m_options.begin(), m_options.end(), [&](const CPropListItem& o) { return o.data == data; });
    return it != m_options.end() && SetCurSel(int(it - m_options.begin()));
}

bool CGridPropertyList::IsDroppedDown() const
{
    return m_pCombo && m_bOpen;
}

bool CGridPropertyList::CycleOption(bool forward)
{
    // With fewer than two options, or with the list open, there is nothing to cycle.
    if (m_options.size() < 2 || IsDroppedDown())
        return false;
    int index = -1;
    if (m_varValue.vt == VT_BSTR) {
        if (m_varValue.bstrVal.isEmpty())
            return false;
        index = FindOption(m_varValue.bstrVal);
    } else if (m_bDataMode || m_varValue.vt == VT_BOOL) {
        index = GetCurSel();
    } else {
        index = m_varValue.lVal;
    }
    if (index == -1)
        return false;
    const int count = int(m_options.size());
    // The index wraps both ways: with 3 options, forward from 2 goes to 0 and backward from 0 goes
    // to 2. An index outside the list restarts at 0 going forward, or at the last option going
    // backward.
    index = forward ? (index + 1 >= count || index < 0 ? 0 : index + 1) : (index <= 0 || index > count ? count - 1 : index - 1);
    SetCurSel(index);
    Redraw();
    // Cycling reports a change on every move, unlike the box, which reports only a pick that
    // differs.
    if (m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return true;
}

bool CGridPropertyList::OnEdit(QPoint)
{
    if (!(m_dwFlags & kHasList) || !m_pWndList)
        return false;
    // A box that already exists is reused instead of being built again.
    if (m_pCombo)
        return true;
    QRect editRect, spinRect;
    AdjustInPlaceEditRect(editRect, spinRect);
    auto* combo = new CPropListCombo(m_pWndList->viewport());
    combo->setObjectName(QStringLiteral("propertyList"));
    combo->setFont(m_pWndList->font());
    int widest = 0;
    const QFontMetrics fm(m_pWndList->font());
    for (const CPropListItem& option : m_options) {
        combo->addItem(option.text);
        widest = std::max(widest, fm.horizontalAdvance(option.text));
    }
    combo->setMinimumWidth(widest + 6);
    combo->view()->setMinimumWidth(widest + 6);
    // The closed part lies over the value so the list opens right under the row.
    const int left = editRect.left() - 4;
    // The width is at least the widest option plus 6 pixels, and otherwise reaches the row's right
    // edge.
    combo->setGeometry(left, m_Rect.top(), std::max(m_Rect.right() - left, widest + 6), m_Rect.height());
    // The box stays hidden until OnClickButton shows it and opens its list.
    combo->hide();
    combo->onHide = [this] {
        m_bOpen = false;
        m_bButtonIsDown = false;
        Redraw();
    };
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) { OnSelectCombo(); });
    // With the grid installed as event filter, the grid sees the box's events before the box does.
    combo->installEventFilter(m_pWndList);
    m_pCombo = combo;
    // The box also serves as the row's in-place window.
    m_pWndInPlace = combo;
    m_bInPlaceEdit = true;
    return true;
}

bool CGridPropertyList::OnClickButton(QPoint point)
{
    // A click with no box first builds one. If building fails (no grid, or no list flag), the
    // click is still taken as handled.
    if (!m_pCombo)
        OnEdit(point);
    if (!m_pCombo)
        return true;
    m_bButtonIsDown = true;
    Redraw();
    // A text value selects by its text, which gives -1 (no row) when the text is not one of the
    // options.
    if (m_varValue.vt == VT_BSTR)
        m_pCombo->setCurrentIndex(FindOption(m_varValue.bstrVal));
    else
        m_pCombo->setCurrentIndex(GetCurSel());
    m_pCombo->show();
    m_pCombo->setFocus();
    // m_bOpen is set before showPopup, so IsDroppedDown is already true while the popup opens.
    m_bOpen = true;
    m_pCombo->showPopup();
    return true;
}

bool CGridPropertyList::OnClickValue(QEvent*, QPoint point)
{
    // A click on the value acts like a click on the button, by going through the grid.
    if (m_pWndList)
        m_pWndList->ClickButton(this, point);
    return true;
}

bool CGridPropertyList::OnDblClk(QPoint)
{
    return CycleOption(true);
}

bool CGridPropertyList::AcceptDropDown()
{
    if (!IsDroppedDown())
        return false;
    // The box's current row is accepted as if it had been activated.
    OnSelectCombo();
    return true;
}

void CGridPropertyList::OnSelectCombo()
{
    if (!m_pCombo)
        return;
    const int index = m_pCombo->currentIndex();
    if (index < 0)
        return;
    // Only a pick that differs from the last one stores the option and reports a change; the box
    // is closed either way.
    const bool differs = index != m_nLastSel;
    if (differs) {
        m_nLastSel = index;
        StoreOption(index);
    }
    // The box is torn down before the change is reported to the grid.
    OnCloseCombo();
    if (differs && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
}

void CGridPropertyList::OnCloseCombo()
{
    OnDestroyWindow();
    Redraw();
}

void CGridPropertyList::OnDestroyWindow()
{
    if (m_pCombo) {
        auto* combo = static_cast<CPropListCombo*>(m_pCombo.data());
        // The callback and the connections are dropped first, so hiding the popup here cannot call
        // back into the row during teardown.
        combo->onHide = nullptr;
        QObject::disconnect(combo, nullptr, combo, nullptr);
        if (m_bOpen)
            combo->hidePopup();
    }
    m_bOpen = false;
    m_bButtonIsDown = false;
    m_pCombo = nullptr;
    CGridProperty::OnDestroyWindow();
}

bool CGridPropertyList::OnEditKillFocus()
{
    // The open list takes the focus from the box; that is not the end of the
    // edit.
    return !IsDroppedDown();
}

void CGridPropertyList::LoadFromXml(const XmlNode& item)
{
    CGridProperty::LoadFromXml(item);
    for (XmlNode child = XmlGetFirstChild(item); !child.isNull(); child = XmlGetNextSibling(child)) {
        if (XmlGetNodeName(child) != QLatin1String("enum"))
            continue;
        const QString text = ResolveCaption(item, XmlGetText(child));
        // The data is an unsigned number read whole; anything else is "no data".
        AddOption(text, int32_t(XmlGetAttributeUInt(child, QStringLiteral("data"), 0xFFFFFFFFu)));
    }
}

bool CGridPropertyList::PreTranslateMessage(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // While the list is open, every key except Return, Enter and Escape makes this return true.
    if (IsDroppedDown())
        return key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape;
    // When the list is closed, Up and Down cycle through the options, with Down moving forward.
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return CycleOption(key == Qt::Key_Down);
    return false;
}
