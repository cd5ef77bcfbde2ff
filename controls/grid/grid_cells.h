#pragma once

// The cell classes of the grid.

#include "controls/dib/dib.h"
#include "controls/grid/grid_cell.h"
#include "framework/core/meta_file.h"
#include "platform/archive/windows_records.h"

#include <QStringList>

#include <vector>

class ArchiveClassRegistry;

// Plain text.
class CGridCellText : public CGridCell
{
public:
    static uint32_t ClassTag;
    ArchiveClass GetArchiveClass() const override { return {"CGridCellText", 2}; }
    void Serialize(CArchive& ar) override;
    uint32_t GetClassTag() const override { return ClassTag; }
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    void SerializeValue(CArchive& ar) override;
    bool IsEmpty() const override { return m_text.isEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override;
    int GetCellType() const override { return CellType::Text; }

protected:
    QString m_text;
};

// A floating-point number, or nothing. Shown and read in the user-interface
// number locale; stored as the binary double.
class CGridCellDbl : public CGridCell
{
public:
    static uint32_t ClassTag;
    ArchiveClass GetArchiveClass() const override { return {"CGridCellDbl", 2}; }
    void Serialize(CArchive& ar) override;
    uint32_t GetClassTag() const override { return ClassTag; }
    QString GetText() const override;
    // Surrounding white space is ignored; anything else that is not part of
    // the number leaves the cell empty.
    void SetText(const QString& text) override;
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    void SerializeValue(CArchive& ar) override;
    bool IsEmpty() const override { return m_empty; }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override;
    int GetCellType() const override { return CellType::Number; }

    // Copies the list entry of NumberFormatIndex into NumberFormat.
    void SelectFormat();
    // The grid's number-format list (null: the two default formats).
    void SetFormatList(const QStringList* formats) { m_formats = formats; }

    double GetValue() const { return m_value; }
    void SetValue(double value)
    {
        m_value = value;
        m_empty = false;
    }
    uint8_t NumberFormatIndex = 1;
    QString NumberFormat;

private:
    const QStringList& formatList() const;
    bool m_empty = true;
    double m_value = 0;
    const QStringList* m_formats = nullptr;
};

// A Windows metafile, kept byte for byte. It is not drawn here: the cell
// shows a framed placeholder.
class CGridCellMetaFile : public CGridCell
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellMetaFile", 2}; }
    void Serialize(CArchive& ar) override;
    bool PasteFromClipboard(CGridModel& grid) override;
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    bool IsEmpty() const override { return m_metaFile.IsEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override { return true; }
    int GetCellType() const override { return CellType::MetaFile; }

    // Loads a placeable Windows metafile (asking for a file when the path is
    // empty); anything else leaves the held one. True when one is held after.
    bool LoadFromFile(CGridModel& grid, QString path, bool report);
    // The metafile record: version 1, extents, size and bits.
    static void SerializeMetaFile(CArchive& ar, CMetaFile& metaFile);
    CMetaFile& GetMetaFile() { return m_metaFile; }

private:
    CMetaFile m_metaFile;
};

// A picture with a text (the text shows in the title tip only).
class CGridCellImage : public CGridCell
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellImage", 2}; }
    void Serialize(CArchive& ar) override;
    void GetTextRect(QRect& rect) const override;
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    bool IsEmpty() const override { return m_bitmap.IsEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override { return true; }
    int GetCellType() const override { return CellType::Image; }

    CDib& GetBitmap() { return m_bitmap; }
    bool StretchToCell = true;

protected:
    CDib m_bitmap;
    QString m_text;
};

class CGridCellBitmap : public CGridCellImage
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellBitmap", 2}; }
};

// A file name with a browse button.
class CGridCellFile : public CGridCell
{
public:
    static uint32_t ClassTag;
    ArchiveClass GetArchiveClass() const override { return {"CGridCellFile", 2}; }
    void Serialize(CArchive& ar) override;
    uint32_t GetClassTag() const override { return ClassTag; }
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    void SerializeValue(CArchive& ar) override;
    bool IsEmpty() const override { return m_text.isEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override;
    int GetCellType() const override { return CellType::File; }

    int32_t BrowseMode = 0;

private:
    QString m_text;
};

// A text chosen from a list of choices that the owner keeps.
class CGridCellList : public CGridCell
{
public:
    static uint32_t ClassTag;
    ArchiveClass GetArchiveClass() const override { return {"CGridCellList", 1}; }
    void Serialize(CArchive& ar) override;
    uint32_t GetClassTag() const override { return ClassTag; }
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    void SerializeValue(CArchive& ar) override;
    bool IsEmpty() const override { return m_text.isEmpty(); }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override;
    int GetCellType() const override { return CellType::List; }

    // Not owned; null for none.
    const QStringList* Choices = nullptr;

private:
    QString m_text;
};

// Check boxes and radio buttons: "1" when checked, else "0".
class CGridCellButton : public CGridCell
{
public:
    static constexpr uint32_t Checked = 0x400;
    void Serialize(CArchive& ar) override;
    QString GetText() const override;
    void SetText(const QString& text) override;
    void SerializeValue(CArchive& ar) override;
    bool IsEmpty() const override { return false; }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override;
    bool IsChecked() const { return ButtonState & Checked; }

    int32_t ButtonState = 0;
};

class CGridCellCheck : public CGridCellButton
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellCheck", 1}; }
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    int GetCellType() const override { return CellType::Check; }
};

class CGridCellRadio : public CGridCellButton
{
public:
    static uint32_t ClassTag;
    ArchiveClass GetArchiveClass() const override { return {"CGridCellRadio", 1}; }
    uint32_t GetClassTag() const override { return ClassTag; }
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    int GetCellType() const override { return CellType::Radio; }
};

// Text of a tree item. No tree host exists here, so every tree cell keeps
// level -2: no tree part is drawn and the cells act as text cells.
class CGridCellTreeBase : public CGridCellText
{
public:
    ~CGridCellTreeBase() override;
    void Serialize(CArchive& ar) override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;

    virtual bool HitTest(const QPoint& point, const QRect& rect, bool& onButton) const;
    virtual void AddTreeExtent(QSize& size) const;
    virtual bool GetTreeRect(QRect& rect) const;
    virtual int GetButtonSize() const { return 12; }
    virtual int GetLineGap() const { return 2; }
    virtual int GetButtonInset() const { return 6; }
    virtual void DrawButton(QPainter& dc, const QRect& rect);
    virtual bool GetButtonRect(QRect& rect) const;
    virtual bool GetIndentRect(QRect& rect, int level) const;

    void SetParentCell(CGridCellTreeBase* parent);
    CGridCellTreeBase* GetParentCell() const { return m_parent; }
    const std::vector<CGridCellTreeBase*>& GetChildren() const { return m_children; }
    int32_t Level = -2;

protected:
    CGridCellTreeBase();

private:
    CGridCellTreeBase* m_parent = nullptr;
    std::vector<CGridCellTreeBase*> m_children;
};

class CGridCellTree : public CGridCellTreeBase
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellTree", 1}; }
    CGridCell* Clone() const override;
    int GetCellType() const override { return CellType::Tree; }
};

class CGridCellTreeCheck : public CGridCellTreeBase
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellTreeCheck", 1}; }
    void GetTextRect(QRect& rect) const override;
    CGridCell* Clone() const override;
    bool Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format) override;
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    int GetCellType() const override { return CellType::TreeCheck; }

    QRect CheckRect;
};

// A progress bar from Min to Max.
class CGridCellProgress : public CGridCell
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CGridCellProgress", 1}; }
    void Serialize(CArchive& ar) override;
    CGridCell* Clone() const override;
    void SerializeValue(CArchive& ar) override;
    bool IsEmpty() const override { return true; }
    void Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format) override;
    bool ClearValue() override;
    int GetCellType() const override { return CellType::Progress; }

    // The filled part of the inner rectangle; empty when Max <= Min.
    QRect BarRect(const QRect& rect) const;

    int32_t Value = 0;
    int32_t Min = 0;
    int32_t Max = 100;
    WinApi::COLORREF BarColor = 0x4AA657; // RGB(87, 166, 74)
};

// A new cell of the type code (0 and unknown codes: none).
CGridCell* CreateCellOfType(int typeCode);

// Registers the cell classes and CCellFormat for loading; once per registry.
void RegisterGridClasses(ArchiveClassRegistry& registry);
