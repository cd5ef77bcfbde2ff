#pragma once

// The exam list, Quizmint's main view: a one-column grid whose rows are the
// exam's pages, each a question or a group of questions of one pool. Rows
// come in by dragging pool entries onto it; they are moved, shuffled and
// deleted here. A band above the rows shows the number of questions, the
// points and the total time; the focused row is shown in the preview.

#include "controls/grid/grid_view.h"
#include "framework/xml/xml_dom.h"
#include "quizmint/exam_section.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CDatabaseQA;
class CFormatterQA;
class CGridCellQA;
class CTreeViewQA;
class IPoolPreview;
class QTreeWidgetItem;
struct CExamRow;
struct CExamSettings;

class CViewListQA : public CGridView, public IExamSection
{
    Q_OBJECT
public:
    explicit CViewListQA(QWidget* parent = nullptr);
    ~CViewListQA() override;

    // Every row's height at 96 DPI and the band's.
    static constexpr int kRowHeight = 36;
    static constexpr int kBandHeight = 30;

    void SetPreview(IPoolPreview* preview) { m_preview = preview; }
    IPoolPreview* GetPreview() const { return m_preview; }
    // The main frame's pool tree, whose selection a drop takes.
    void SetPoolTree(CTreeViewQA* tree) { m_tree = tree; }
    CTreeViewQA* GetPoolTree() const { return m_tree; }
    // Runs after the framework's first update (the frame rebuilds the tree).
    void SetInitialUpdateHandler(std::function<void()> handler) { m_initialUpdate = std::move(handler); }

    bool GetKeepGroups() const { return m_keepGroups; }
    void SetKeepGroups(bool keep) { m_keepGroups = keep; }

    // ---- Rows.
    CGridCellQA* GetRowCell(int row) const;
    std::vector<CExamRow> GetRows() const;
    // Replaces every row by the rows given (their heights the list's own).
    void SetRows(const std::vector<CExamRow>& rows);
    // A row for the item element of the loaded pool, appended; its index.
    // Nothing is redrawn and the document is not marked.
    int AddItemRow(const CDatabaseQA& pool, const XmlNode& element);
    // The rows of a group entry of the tree: with keep-groups one row for
    // its own questions, else one per question; then its subgroups in turn.
    // An ident the pool lacks throws std::invalid_argument.
    bool AddTreeEntry(const CTreeViewQA& tree, QTreeWidgetItem* group, const CDatabaseQA& pool);
    int GetTotalDuration() const;

    // ---- The band.
    QWidget* GetBand() const { return m_band; }
    // "%d questions; %d points" and the total time.
    QString BandLeftText() const;
    QString BandRightText() const;
    // "Total time: mm:ss" below an hour, else "Total time: hh:mm:ss" with
    // as many hours as there are.
    static QString TotalTimeText(int seconds);
    // Repaints the rows and the band.
    void RedrawWithBand();

    // ---- Commands.
    // The drop: the entry selected in the pool tree, appended as rows.
    // False when its pool does not load. No selection, or an ident that left
    // its pool, throws std::invalid_argument (rows already appended stay).
    bool DropPoolEntry();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnShuffle();
    // Starts Duzedorivu beside this program at the focus row's first question.
    void OnOpenInDuzedorivu();
    // The program file that Open in Duzedorivu starts.
    static QString DuzedorivuProgram();

    // ---- Exam commands.
    // Create Random Test: dialog 3522, the draw from the pool tree's
    // question entries, and the drawn questions as rows (replacing the
    // rows unless asked to add them); 749 without a question, 750 or 753
    // when there are too few. An ident that left its pool throws
    // std::invalid_argument.
    void OnRandomExam();
    // Export Exam and Printed Version: the dialog, then the exam folder.
    void OnExportExam();
    void OnPrintableVersion();
    // Adapt Page: the focused row's new-page flag and page script.
    void OnAdaptPage();
    // The formatter the exam pages are written with; the application's
    // unless set.
    void SetFormatter(CFormatterQA* formatter) { m_formatter = formatter; }

    // ---- Hooks of the view and the grid.
    void OnInitialUpdate() override;
    void OnClearView() override;
    void OnFocusCellChanged(int row, int col) override;
    CGridCell* CreateCell(int row, int col, int typeCode) override;
    void SerializeSection(CArchive& ar) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrag(const QDropEvent* event) const;
    bool hasFocusRow() const;
    int rowHeight() const;
    CFormatterQA& formatter() const;
    CExamSettings& examSettings() const;

    IPoolPreview* m_preview = nullptr;
    CTreeViewQA* m_tree = nullptr;
    QWidget* m_band = nullptr;
    std::function<void()> m_initialUpdate;
    bool m_keepGroups = true;
    CFormatterQA* m_formatter = nullptr;
};
