/*
 * Edits the scale of every chart axis on one page. The constructor copies each axis's scale and
 * flags into a record, and the axis combo picks which record the fields show. DoDataExchange
 * parses and checks the fields before storing them into that record. Switching axes saves the
 * shown record first and refuses the switch when the save fails. ApplyToAxes writes the records
 * back by position, so the record order must match AllAxes().
 */
#include "gridwright/scale_log_ppg.h"

#include "framework/core/lang_resource_manager.h"
#include "framework/core/system_utilities.h"
#include "gridwright/model/chart.h"
#include "platform/classlib/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using DataExchangeChecks::CheckDoubleRange;
using DataExchangeChecks::MinimumExclusive;
using DataExchangeChecks::ParseDoubleText;
using DataExchangeChecks::Verdict;

namespace {

// Upper bound for checks that are meant to limit a value only from below.
constexpr double kUnbounded = 1e308;
// A linear scale may have at most this many divisions, so the division may not fall below a
// fiftieth of the span.
constexpr int kDivisionsAtMost = 50;

// An axis without its own name shows only the first line of its resource string.
QString axisLabel(const CAxis& axis)
{
    if (!axis.m_strName.isEmpty())
        return axis.m_strName;
    return LangString(uint32_t(axis.m_nNameId)).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

CScaleLogPPg::CScaleLogPPg(CChart& chart, int axisIndex, QWidget* parent)
    : CDialog(IDD, parent)
    , m_chart(chart)
{
    for (CAxis* axis : chart.AllAxes()) {
        Record record;
        record.scale.minimum = axis->m_dMin;
        record.scale.maximum = axis->m_dMax;
        record.scale.division = axis->m_dDiv;
        record.scale.minorTicks = axis->m_nMinorTicks;
        record.scale.logarithmic = axis->IsLogarithmic();
        record.scale.color = axis->m_color;
        record.scale.title = axis->m_strTitle;
        record.flags = axis->m_nFlags;
        m_records.push_back(record);
    }
    // An index outside the records falls back to record 0, the X axis; for example, 5 with three
    // axes shows the X axis.
    m_nCurrent = axisIndex >= 0 && axisIndex < int(m_records.size()) ? axisIndex : 0;

    auto* layout = new QFormLayout(this);
    auto* combo = new QComboBox(this);
    combo->setObjectName(ObjectNameOf(IdAxis));
    for (CAxis* axis : chart.AllAxes())
        combo->addItem(axisLabel(*axis));
    layout->addRow(combo);
    auto* logarithmic = new QCheckBox(this);
    logarithmic->setObjectName(ObjectNameOf(IdLogarithmic));
    layout->addRow(logarithmic);
    // Each edit gets a label whose text comes from the resource; the buddy sends the label's
    // mnemonic to the edit.
    for (uint32_t id : {IdMinimum, IdMaximum, IdDivision, IdMinorTicks, IdTitle}) {
        auto* label = new QLabel(this); // its text is the resource's next static text
        label->setObjectName(ObjectNameOf(0xFFFF));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(ObjectNameOf(id));
        label->setBuddy(edit);
        layout->addRow(label, edit);
    }
    auto* adjust = new QPushButton(this);
    adjust->setObjectName(ObjectNameOf(IdAdjust));
    layout->addRow(adjust);

    connect(combo, &QComboBox::currentIndexChanged, this, &CScaleLogPPg::onAxisChanged);
    connect(logarithmic, &QCheckBox::clicked, this, &CScaleLogPPg::onLogarithmicClicked);
}

// A logarithmic scale needs a minimum above 0 and a maximum above the minimum; its division is not
// checked. A linear scale needs a maximum above the minimum and a division not below span/50, so 0
// to 100 needs at least 2. Minor ticks must lie within 0 to 100 for both kinds. The first failure
// is returned together with its control.
CScaleLogPPg::Fault CScaleLogPPg::CheckRecord(const CAxisScale& scale)
{
    if (scale.logarithmic) {
        if (Verdict v = CheckDoubleRange(scale.minimum, 0, kUnbounded, MinimumExclusive); !v.ok())
            return {v, IdMinimum};
        if (Verdict v = CheckDoubleRange(scale.maximum, scale.minimum, kUnbounded, MinimumExclusive); !v.ok())
            return {v, IdMaximum};
    } else {
        if (Verdict v = CheckDoubleRange(scale.maximum, scale.minimum, kUnbounded, MinimumExclusive); !v.ok())
            return {v, IdMaximum};
        const double least = (scale.maximum - scale.minimum) / kDivisionsAtMost;
        if (Verdict v = CheckDoubleRange(scale.division, least, kUnbounded, 0); !v.ok())
            return {v, IdDivision};
    }
    if (Verdict v = CheckDoubleRange(scale.minorTicks, 0, 100, 0); !v.ok())
        return {v, IdMinorTicks};
    return {};
}

bool CScaleLogPPg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IdAdjust)->setEnabled(false);
    {
        // Signals are blocked, so showing the initial axis only moves the combo and does not run
        // onAxisChanged.
        QSignalBlocker blocker(GetDlgItem(IdAxis));
        Item<QComboBox>(IdAxis)->setCurrentIndex(m_nCurrent);
    }
    return true;
}

void CScaleLogPPg::enableFields()
{
    const Record& record = m_records[size_t(m_nCurrent)];
    // A MinimumFixed flag locks the minimum. Division and minor ticks are unused for logarithmic
    // scales, so they are disabled.
    GetDlgItem(IdMinimum)->setEnabled((record.flags & CAxis::MinimumFixed) == 0);
    GetDlgItem(IdDivision)->setEnabled(!record.scale.logarithmic);
    GetDlgItem(IdMinorTicks)->setEnabled(!record.scale.logarithmic);
}

bool CScaleLogPPg::DoDataExchange(bool save)
{
    // Without axes there is no record to show or fill.
    if (m_records.empty())
        return true;
    Record& record = m_records[size_t(m_nCurrent)];
    if (!save) {
        Item<QCheckBox>(IdLogarithmic)->setChecked(record.scale.logarithmic);
        Item<QLineEdit>(IdMinimum)->setText(FormatDoubleG(record.scale.minimum));
        Item<QLineEdit>(IdMaximum)->setText(FormatDoubleG(record.scale.maximum));
        Item<QLineEdit>(IdDivision)->setText(FormatDoubleG(record.scale.division));
        Item<QLineEdit>(IdMinorTicks)->setText(QString::number(record.scale.minorTicks));
        Item<QLineEdit>(IdTitle)->setText(record.scale.title);
        enableFields();
        return true;
    }
    // The fields are parsed into a copy, so a field that fails leaves the stored record as it was.
    CAxisScale typed = record.scale;
    typed.logarithmic = Item<QCheckBox>(IdLogarithmic)->isChecked();
    typed.title = Item<QLineEdit>(IdTitle)->text();
    // Minor ticks are parsed as a double and truncated after the loop, so 3.7 becomes 3 before the
    // check.
    double ticks = typed.minorTicks;
    const std::pair<uint32_t, double*> numbers[] = {
        {IdMinimum, &typed.minimum}, {IdMaximum, &typed.maximum},
        {IdDivision, &typed.division}, {IdMinorTicks, &ticks}};
    Fault fault;
    // Parsing stops at the first unreadable field, in the order minimum, maximum, division, minor
    // ticks.
    for (const auto& [id, value] : numbers) {
        if (Verdict v = ParseDoubleText(Item<QLineEdit>(id)->text(), *value); !v.ok()) {
            fault = {v, id};
            break;
        }
    }
    typed.minorTicks = int32_t(ticks);
    if (fault.verdict.ok())
        fault = CheckRecord(typed);
    // On failure the page beeps, shows the verdict's message with its optional insertion, selects
    // the text of the field at fault and returns false.
    if (!fault.verdict.ok()) {
        QApplication::beep();
        AfxMessageBox(fault.verdict.messageId, MB_OK | MB_ICONEXCLAMATION,
                      fault.verdict.insertion.isEmpty() ? QStringList() : QStringList{fault.verdict.insertion});
        if (auto* edit = Item<QLineEdit>(fault.controlId)) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    record.scale = typed;
    return true;
}

void CScaleLogPPg::onAxisChanged(int index)
{
    // Repeated or out-of-range indexes are ignored.
    if (index == m_nCurrent || index < 0 || index >= int(m_records.size()))
        return;
    // The shown record is saved first. If the save fails, the combo is put back on the current
    // axis with signals blocked, so this handler does not run again.
    if (!UpdateData(true)) {
        QSignalBlocker blocker(GetDlgItem(IdAxis));
        Item<QComboBox>(IdAxis)->setCurrentIndex(m_nCurrent);
        return;
    }
    m_nCurrent = index;
    UpdateData(false);
}

void CScaleLogPPg::onLogarithmicClicked()
{
    // The check box writes straight into the record, because enableFields reads the record rather
    // than the control.
    m_records[size_t(m_nCurrent)].scale.logarithmic = Item<QCheckBox>(IdLogarithmic)->isChecked();
    enableFields();
}

void CScaleLogPPg::ApplyToAxes()
{
    // Records and axes are paired by position; any extra on either side is skipped.
    const std::vector<CAxis*> axes = m_chart.AllAxes();
    for (size_t i = 0; i < axes.size() && i < m_records.size(); ++i)
        axes[i]->ApplyScale(m_records[i].scale);
}
