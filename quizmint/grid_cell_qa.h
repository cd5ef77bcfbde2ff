#pragma once

// One row of the exam list: a question, or a group of questions, of one
// pool, drawn as a card with its picture, title, duration, score, severity
// and pool path. All rows share one format that holds the fonts and the
// picture strips.

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_cell.h"
#include "quizmint/core/exam_project_file.h"

#include <QFont>
#include <QList>
#include <QPixmap>

class CCellFormatQA : public CCellFormat
{
public:
    // Fonts for the screen's vertical DPI; the strips of the resources.
    CCellFormatQA();

    QFont secondLineFont; // "Arial", 14 pixels at 96 DPI, medium
    QFont titleFont;      // the same, black
    QList<QPixmap> rowImages;      // 16 wide
    QList<QPixmap> severityImages; // 19 wide
};

class CGridCellQA : public CGridCell
{
public:
    CGridCellQA();

    // The row as the project file keeps it; its state field is the cell's
    // state when written.
    CExamRow row;

    ArchiveClass GetArchiveClass() const override { return {"CGridCellQA", 1}; }
    void Serialize(CArchive& ar) override;
    // Takes the stored row (only the read-only flag and the upper half of
    // its state).
    void SetRow(const CExamRow& stored);
    // The row with the cell's current state.
    CExamRow GetRow() const;

    CGridCell* Clone() const override;
    bool Edit(CGridModel&, const QRect&, int, int, int&, const CCellFormat&) override { return false; }
    bool IsEmpty() const override { return false; }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col,
              const CCellFormat& format) override;
    bool ClearValue() override { return false; }
    int GetCellType() const override { return -1; }

    // What the row draws: its duration ("mm:ss", from an hour on "h:mm:ss")
    // and its score ("%d", or "%d/%d" with the number of questions).
    QString DurationText() const;
    QString ScoreText() const;
};
