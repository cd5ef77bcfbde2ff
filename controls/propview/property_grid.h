#pragma once

// The small name/value grid: a list of rows, each a name and an editable
// text, grouped under headers that fold, with a column border the person
// can drag. The owner fills the item array itself, then calls
// UpdateScrollBar and FitNameColumn. The HTML attribute grid and the
// parameter grid of embedded objects derive from it.

#include "platform/classlib/view.h"

#include <QColor>
#include <QFont>

#include <cstdint>
#include <vector>

class CPropertyGrid;
class QPainter;
class QScrollBar;

class CGridItemBase
{
public:
    static constexpr uint32_t kHeader = 0x8000;
    static constexpr uint32_t kExpanded = 0x1; // headers only
    static constexpr uint32_t kSelected = 0x2;
    static constexpr uint32_t kModified = 0x4000; // the value was changed by an edit

    CGridItemBase(CPropertyGrid* grid, const QString& name, uint32_t flags = 0)
        : m_pGrid(grid), m_strName(name), m_dwFlags(flags)
    {
    }
    virtual ~CGridItemBase() = default;
    CGridItemBase(const CGridItemBase&) = delete;
    CGridItemBase& operator=(const CGridItemBase&) = delete;

    // Draws the row into its two cells; the first rectangle is not used.
    virtual void Draw(QPainter& dc, const QRect& row, const QRect& nameRect, const QRect& valueRect) = 0;
    // Edits the value in place; true when an edit was taken.
    virtual bool Edit(const QRect& valueRect, int clickOffset);

    bool IsHeader() const { return m_dwFlags & kHeader; }
    bool IsExpanded() const { return m_dwFlags & kExpanded; }
    bool IsSelected() const { return m_dwFlags & kSelected; }
    bool IsModified() const { return m_dwFlags & kModified; }

    CPropertyGrid* m_pGrid;
    QString m_strName;
    uint32_t m_dwFlags;
};

class CGridItem : public CGridItemBase
{
public:
    CGridItem(CPropertyGrid* grid, const QString& name, const QString& value = {}, uint32_t flags = 0)
        : CGridItemBase(grid, name, flags), m_strValue(value)
    {
    }
    void Draw(QPainter& dc, const QRect& row, const QRect& nameRect, const QRect& valueRect) override;
    bool Edit(const QRect& valueRect, int clickOffset) override;
    void SetModified(bool modified);

    QString m_strValue;
};

class CPropertyGrid : public CView
{
    Q_OBJECT
public:
    explicit CPropertyGrid(QWidget* parent = nullptr);
    ~CPropertyGrid() override;

    // Takes the place of the dialog's placeholder control with the id
    // (geometry, id, tab order); false when there is no such control.
    bool CreateFromDlgItem(uint32_t controlId, QWidget* dialog);

    CGridItemBase* GetItem(int index) const;
    int IndexOf(const CGridItemBase* item) const;
    CGridItemBase* GetCurrentItem() const { return m_pCurItem; }
    void SetCurrentItem(CGridItemBase* item);
    void RemoveAllItems(bool deleteItems = true);
    // Shows the scroll bar for the visible rows, or hides it (and scrolls
    // to the top) when all fit; -1 takes the rows per page.
    void UpdateScrollBar(int page = -1);
    void FitNameColumn();

    int GetRowHeight() const { return m_nRowHeight; }
    int GetNameColumnRight() const { return m_nNameRight; }
    void SetNameColumnRight(int x);
    int GetLeftMargin() const { return m_nLeftMargin; }
    int GetTopRow() const { return m_nTopRow; }
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    const QFont& GetGridFont() const { return m_font; }
    QColor GetMarginColor() const { return m_clrMargin; }
    QScrollBar* GetScrollBar() const { return m_pScrollBar; }
    // Counting the rows a person sees: items of folded groups are left out.
    int GetVisibleRowCount() const;
    // The item index of a visible row, -1 beyond the last.
    int ItemIndexOfRow(int row) const;
    int RowOfItemIndex(int index) const;
    // The rectangles of a visible row's cells in the view.
    QRect NameRect(int row) const;
    QRect ValueRect(int row) const;

    virtual void OnSelChanged(CGridItemBase*, bool) {}
    // After an in-place edit was taken.
    virtual void OnItemChanged(CGridItemBase*) {}
    // After a click on an item that led to no taken edit.
    virtual void OnItemClicked(CGridItemBase*) {}
    virtual bool HitTestColumnBorder(int x, int y) const;

    // The items in display order, owned; the owner fills them directly.
    std::vector<CGridItemBase*> m_items;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int ClientWidth() const;
    void SetTopRow(int row);
    // Makes the item at the index current after a key, keeping it on the page.
    void MoveTo(int index);
    // The item before a header a key landed on, its group expanded; -1 for none.
    int ItemBeforeHeader(int headerIndex);

    int m_nLeftMargin = 16;
    QColor m_clrMargin;
    int m_nNameRight = 100;
    int m_nTopRow = 0;
    int m_nRowHeight = 20;
    int m_nRowsPerPage = 0;
    CGridItemBase* m_pCurItem = nullptr;
    QFont m_font;
    QScrollBar* m_pScrollBar;
    bool m_bTracking = false;
};

// The grid as a control in a dialog; registered in the custom control table
// under "PropertyGridCtrl".
class CPropertyGridCtrl : public CPropertyGrid
{
    Q_OBJECT
public:
    explicit CPropertyGridCtrl(QWidget* parent = nullptr);
    static bool Register();
};
