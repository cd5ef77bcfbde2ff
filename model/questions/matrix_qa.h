#pragma once

#include "model/questions/item_qa.h"

// One row of a matrix: its statement and the 0-based right column (-1: none).
struct CItemMatrixQA
{
    QString text;
    int32_t rightColumn = -1;
    bool operator==(const CItemMatrixQA&) const = default;
};

// One column of a matrix.
struct CColMatrixQA
{
    QString title;
    QString width; // as written in the page, e.g. pixels
    bool operator==(const CColMatrixQA&) const = default;
};

// Matrix: rows of statements, one cell ticked per row. The cell of row r
// and column c is answer r * columns + c + 1.
class CMatrixQA : public CItemQA
{
public:
    void ReadContent(const XmlNode& templateElement) override;
    void Exchange(CXmlExchange& x) override;
    void WriteSource(QString& text) const override;
    bool ShowAnswers(const HtmlDocument& page, const CResultQA& result) const override;
    // A row with one ticked cell counts as answered in all its cells; rows
    // without records count as unanswered.
    int Evaluate(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const override;
    void CollectTexts(QStringList& texts) const override;
    bool TranslateTexts(const QStringList& keys, const QStringList& values) override;
    bool BuildConditions() override;

    // Appends the "col" and "answer" children of the element.
    void ReadColumnsAndRows(const XmlNode& element);

    QList<CItemMatrixQA> rows;
    QList<CColMatrixQA> columns;

protected:
    // The table of rows and columns: "@qamatrix", its columns and titles,
    // and per row "@qamatrixitem" followed by one "@qamatrixcell" per column.
    void WriteMatrixLines(QString& out) const;
};

// Truth table: the answers of a matrix, the table drawn by a layout file
// that the page names before the rows and columns to tick.
class CTableQA : public CMatrixQA
{
public:
    static constexpr const char* kLayoutPath = "images/TruthTable.tvly";
    void WriteSource(QString& text) const override;
};
