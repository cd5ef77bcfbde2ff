#pragma once

// The Scale page of the chart's property sheet: one scale record per axis
// (the X axis first, then the Y axes in order), the shown record in the
// fields, and on OK every axis takes its record. A record that fails its
// check keeps the page open on the field at fault.

#include "framework/core/data_exchange_checks.h"
#include "gridwright/model/chart_axis.h"
#include "platform/classlib/dialog.h"

#include <vector>

class CChart;

class CScaleLogPPg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3038;
    enum ControlId : uint32_t {
        IdMinimum = 151, IdMaximum = 152, IdDivision = 153, IdMinorTicks = 154, IdTitle = 155,
        IdAdjust = 201, IdLogarithmic = 301, IdAxis = 451,
    };

    struct Record
    {
        CAxisScale scale;
        int32_t flags = 0;
    };

    // The page on the chart's axes; `axisIndex` is 0 for the X axis and n
    // for Y axis n (the first record when beyond the list).
    CScaleLogPPg(CChart& chart, int axisIndex, QWidget* parent = nullptr);

    // The check of a record: the message and bound of the first value at
    // fault, with the control that holds it.
    struct Fault
    {
        DataExchangeChecks::Verdict verdict;
        uint32_t controlId = 0;
    };
    static Fault CheckRecord(const CAxisScale& scale);

    const std::vector<Record>& Records() const { return m_records; }
    int CurrentRecord() const { return m_nCurrent; }
    // Every axis takes its record; the sheet calls it on OK, after the
    // shown record passed its check.
    void ApplyToAxes();

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void onAxisChanged(int index);
    void onLogarithmicClicked();
    void enableFields();

    CChart& m_chart;
    std::vector<Record> m_records;
    int m_nCurrent = 0;
};
