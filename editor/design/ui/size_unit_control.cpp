/*
 * A widget that shows and edits a SizeUnitValue: a value field, two arrow buttons and a unit combo
 * box, laid out by hand. Every user action goes to the value first, and Show then copies the
 * value's text, keyword and unit selection back into the widgets with their signals blocked, so
 * the copy is not reported as a new edit. Rebuild recreates the value field whenever the mode may
 * change, and the DDX helpers tie the control to dialog data exchange.
 */
#include "editor/design/ui/size_unit_control.h"

#include "platform/classlib/control_class.h"
#include "platform/classlib/dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <climits>

CSizeUnitControl::CSizeUnitControl(QWidget* parent, uint16_t flags, const QString& keywords)
    : QWidget(parent)
    , m_value(flags, keywords)
{
    // StrongFocus lets the control take focus by tab or click; the focus proxy and focusInEvent
    // hand it on to the value field.
    setFocusPolicy(Qt::StrongFocus);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRepeat(true);
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });

    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("units"));
    // activated fires only on a user choice, not on setCurrentIndex, so Show's own index changes
    // never reach ChooseUnit.
    connect(m_units, &QComboBox::activated, this, [this](int index) { m_value.ChooseUnit(index); });
    Rebuild();
}

void CSizeUnitControl::Configure(uint16_t flags, const QString& keywords)
{
    // The range is saved before replacing the value, since a new SizeUnitValue starts at
    // -1000..1000, and the enabled state is copied from the widget.
    const int lower = m_value.Lower();
    const int upper = m_value.Upper();
    m_value = SizeUnitValue(flags, keywords);
    m_value.SetRange(lower, upper);
    m_value.SetEnabled(isEnabled());
    Rebuild();
}

void CSizeUnitControl::Rebuild()
{
    // Deleting both fields first lets keyword mode and plain mode swap; only one of them exists
    // afterwards.
    delete m_edit;
    m_edit = nullptr;
    delete m_keywords;
    m_keywords = nullptr;
    if (m_value.KeywordMode()) {
        m_keywords = new QComboBox(this);
        m_keywords->setEditable(true);
        m_keywords->setInsertPolicy(QComboBox::NoInsert);
        m_keywords->addItems(m_value.Keywords());
        // The filter sits on the combo's line edit, where the arrow keys arrive, so eventFilter
        // turns them into steps.
        m_keywords->lineEdit()->installEventFilter(this);
        connect(m_keywords, &QComboBox::activated, this, [this](int index) {
            m_value.ChooseKeyword(index);
            Show();
        });
        connect(m_keywords->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            m_value.TypeValue(text);
            Show();
        });
    } else {
        m_edit = new QLineEdit(this);
        m_edit->installEventFilter(this);
        connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_value.TypeValue(text);
            Show();
        });
    }
    QWidget* field = ValueField();
    field->setObjectName(QStringLiteral("value"));
    setFocusProxy(field);
    {
        const QSignalBlocker block(m_units);
        m_units->clear();
        m_units->addItems(m_value.Units());
    }
    field->show();
    // Lays out the new field at once, without waiting for a resize.
    resizeEvent(nullptr);
    Show();
}

QWidget* CSizeUnitControl::ValueField() const
{
    return m_keywords ? static_cast<QWidget*>(m_keywords) : m_edit;
}

void CSizeUnitControl::Show()
{
    if (m_showing)
        return;
    m_showing = true;
    if (m_keywords) {
        const QSignalBlocker block(m_keywords);
        m_keywords->setCurrentIndex(m_value.KeywordIndex());
        // The keyword index alone may not leave the value's text in the edit, e.g. index -1 for a
        // typed "12", so the text is written only when it differs.
        if (m_keywords->currentText() != m_value.ValueText())
            m_keywords->setEditText(m_value.ValueText());
    } else if (m_edit->text() != m_value.ValueText()) {
        m_edit->setText(m_value.ValueText());
    }
    {
        const QSignalBlocker block(m_units);
        m_units->setCurrentIndex(m_value.UnitIndex());
    }
    m_units->setEnabled(m_value.UnitEnabled());
    m_showing = false;
}

void CSizeUnitControl::SetText(const QString& text)
{
    m_value.SetText(text);
    Show();
}

QString CSizeUnitControl::GetText() const
{
    return m_value.GetText();
}

void CSizeUnitControl::SetRange(int lower, int upper)
{
    m_value.SetRange(lower, upper);
}

void CSizeUnitControl::StepBy(int steps)
{
    // The arrows work on the value's whole number, as an up-down control
    // does on its buddy.
    const SizeUnitParts parts = SplitSizeUnitText(m_value.ValueText());
    bool ok = false;
    const double current = parts.number.toDouble(&ok);
    // An unreadable number steps from 0; clamping to ±1e9 keeps the cast to long long in range.
    const double start = ok ? std::clamp(current, -1e9, 1e9) : 0.0;
    // The cast drops the fraction toward zero, e.g. "1.5em" steps up to 2 and "-1.5" steps down to
    // -2.
    const long long whole = static_cast<long long>(start);
    m_value.Spin(static_cast<int>(std::clamp<long long>(whole + steps, INT_MIN, INT_MAX)));
    Show();
}

void CSizeUnitControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // The value learns the new state, and Show greys out or restores the unit list from it.
        m_value.SetEnabled(isEnabled());
        Show();
    }
    QWidget::changeEvent(event);
}

void CSizeUnitControl::focusInEvent(QFocusEvent*)
{
    if (QWidget* field = ValueField())
        field->setFocus();
}

bool CSizeUnitControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The field and the unit list side by side, the arrows between them.
QSize sizeUnitHint(QSize value, QSize units)
{
    const int h = std::max(value.height(), units.height());
    // Width is field plus arrow column (two thirds of the height, at least 12) plus unit list plus
    // 2; e.g. field 80, units 60, height 24 gives 80+16+60+2=158.
    return {std::max(0, value.width()) + std::max(12, h * 2 / 3) + units.width() + 2, h};
}

} // namespace

QSize CSizeUnitControl::sizeHint() const
{
    const QWidget* field = ValueField();
    return sizeUnitHint(field ? field->sizeHint() : QSize(), m_units->sizeHint());
}

QSize CSizeUnitControl::minimumSizeHint() const
{
    const QWidget* field = ValueField();
    return sizeUnitHint(field ? field->minimumSizeHint() : QSize(), m_units->minimumSizeHint());
}

void CSizeUnitControl::resizeEvent(QResizeEvent*)
{
    // The unit list takes a fixed share at the right, the arrows sit at the
    // right end of the value field.
    const int h = height();
    const int unitWidth = std::min(width() / 2, fontMetrics().horizontalAdvance(QStringLiteral("rem")) + 36);
    const int arrowWidth = std::max(12, h * 2 / 3);
    // Becomes 0 when the control is narrower than the unit list and arrows together.
    const int fieldWidth = std::max(0, width() - unitWidth - arrowWidth - 2);
    if (QWidget* field = ValueField())
        field->setGeometry(0, 0, fieldWidth, h);
    m_up->setGeometry(fieldWidth, 0, arrowWidth, h / 2);
    // The down arrow takes the odd pixel, e.g. a height of 25 gives 12 and 13.
    m_down->setGeometry(fieldWidth, h / 2, arrowWidth, h - h / 2);
    m_units->setGeometry(width() - unitWidth, 0, unitWidth, h);
}

bool RegisterSizeUnitControlClass()
{
    return RegisterControlClass(QStringLiteral("SizeUnitControl"),
                                [](QWidget* parent) -> QWidget* { return new CSizeUnitControl(parent); });
}

void DDX_SizeUnit(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& text)
{
    auto* control = dialog.Item<CSizeUnitControl>(controlId);
    if (!control)
        return;
    if (saveAndValidate)
        text = control->GetText();
    else
        control->SetText(text);
}

void DDX_SizeUnitRange(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& text, int lower,
                       int upper)
{
    auto* control = dialog.Item<CSizeUnitControl>(controlId);
    if (!control)
        return;
    // The range is set only when loading, before SetText; saving just reads the text.
    if (!saveAndValidate)
        control->SetRange(lower, upper);
    DDX_SizeUnit(dialog, saveAndValidate, controlId, text);
}
