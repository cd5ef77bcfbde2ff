#pragma once

// The scoring scale (dialog 3522 "Scoring", command 181): the database's
// grade conditions ("/questestinterop/outcomes/outcome", "condition" and
// "rating") in a grid, one per row, with the standard scale on request.
// Nothing is stored before OK; rows without a condition are dropped then.

#include "platform/classlib/dialog.h"

#include <QString>

#include <array>

class CDatabaseQA;
class CExpandableGrid;

class CRatingDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3522;
    static constexpr uint32_t kGrid = 901;
    static constexpr uint32_t kStandard = 201;
    static constexpr int kConditionColumn = 1;
    static constexpr int kRatingColumn = 2;
    static constexpr int kDataRows = 30;

    struct Grade
    {
        const char* condition;
        const char* rating;
    };
    // The standard scale: the bounds of the default grade bands, so a
    // database with it grades as one without a scale.
    static constexpr std::array<Grade, 7> kStandardScale{{
        {"NA", "0 (NA)"},
        {"SCORE% >= 92", "1 (92-100%)"},
        {"SCORE% >= 81", "2 (81-91%)"},
        {"SCORE% >= 67", "3 (67-80%)"},
        {"SCORE% >= 50", "4 (50-66%)"},
        {"SCORE% >= 30", "5 (30-49%)"},
        {"OTHER", "6 (0-29%)"},
    }};

    explicit CRatingDlg(CDatabaseQA& database, QWidget* parent = nullptr);

    CExpandableGrid* GetGrid() const { return m_grid; }
    // Standard (201): the grid emptied and filled with the standard scale.
    void OnStandard();

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitColumns();

    CDatabaseQA& m_database;
    CExpandableGrid* m_grid = nullptr;
};
