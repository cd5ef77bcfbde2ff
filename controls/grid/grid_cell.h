#pragma once

// The cells of a grid: one object per position, with state flags and the
// index of its shared format. A cell gives and takes its value as text,
// draws itself, runs its own editor, clones itself for new rows and stores
// itself in the grid's archive. Derived programs add their own classes.

#include "platform/archive/archive_object.h"

#include <QRect>
#include <QString>

#include <cstdint>

class CArchive;
class CCellFormat;
class CGridModel;
class QPainter;

// Cell state flags.
namespace CellState {
inline constexpr uint32_t Focused = 0x1;
inline constexpr uint32_t Selected = 0x2;
inline constexpr uint32_t DropHighlight = 0x4;
inline constexpr uint32_t ReadOnly = 0x8;
inline constexpr uint32_t CheckOnly = 0x10;
inline constexpr uint32_t Modified = 0x20;
inline constexpr uint32_t Inactive = 0x40;
inline constexpr uint32_t TreeChecked = 0x400;
inline constexpr uint32_t TreeNoText = 0x10000;
inline constexpr uint32_t RadioNotInColumn = 0x40000000;
inline constexpr uint32_t RadioNotInRow = 0x80000000;
// What loading keeps of a stored state word.
inline constexpr uint32_t KeptByArchive = 0xFFFF0008;
} // namespace CellState

// Type codes of the cell classes.
namespace CellType {
inline constexpr int Text = 1;
inline constexpr int Number = 2;
inline constexpr int Image = 3;
inline constexpr int MetaFile = 4;
inline constexpr int Check = 6;
inline constexpr int Radio = 7;
inline constexpr int File = 8;
inline constexpr int List = 9;
inline constexpr int Tree = 10;
inline constexpr int TreeCheck = 11;
inline constexpr int Progress = 12;
} // namespace CellType

class CGridCell : public CObject
{
public:
    ~CGridCell() override;

    // The state word (loading keeps only the read-only flag and the high 16 bits).
    void Serialize(CArchive& ar) override;

    // Narrows a cell rectangle to where the text lies.
    virtual void GetTextRect(QRect& rect) const;
    // The hook of the grid's refresh pass after scrolling.
    virtual bool NeedsRefresh() const;
    virtual void Refresh(const QRect& rect, QRect& invalid, bool visible);
    // The class's own value that a program sets (context menus); 0 unless set.
    virtual uint32_t GetClassTag() const;
    // Takes non-text clipboard content.
    virtual bool PasteFromClipboard(CGridModel& grid);
    // The cell as an HTML table cell with inline style.
    virtual void ExportHtml(QString& out, const CCellFormat& format) const;
    virtual QString GetText() const;
    virtual void SetText(const QString& text);
    // A new empty cell of the same class, format and settings.
    virtual CGridCell* Clone() const = 0;
    // Runs the cell's editor; key in: what started it (GridKey::Mouse for a
    // click), out: what ended it. True when the value changed.
    virtual bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format);
    // The value alone.
    virtual void SerializeValue(CArchive& ar);
    virtual bool IsEmpty() const = 0;
    virtual void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col,
                      const CCellFormat& format) = 0;
    virtual bool ClearValue() = 0;
    virtual int GetCellType() const = 0;

    uint32_t GetState() const { return m_state; }
    int32_t GetFormatIndex() const { return m_formatIndex; }
    void SetFormatIndex(int32_t index) { m_formatIndex = index; }
    bool IsReadOnly() const { return m_state & CellState::ReadOnly; }

protected:
    // The grid's standard look: background by state, then the text.
    void DrawTextContent(QPainter& dc, const QRect& rect, const CCellFormat& format, const QString& text) const;
    // The state word alone, in or out.
    void SerializeState(CArchive& ar);

private:
    friend class CGridModel; // keeps the selection map in step with the state
    uint32_t m_state = 0;
    int32_t m_formatIndex = 0;

protected:
    void SetStateWord(uint32_t state) { m_state = state; }
};

// Whether painting goes to a printer (focus and selection never reach paper).
bool IsPrinting(const QPainter& dc);
