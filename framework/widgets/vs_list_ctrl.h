#pragma once

// The list window of the editable list box (vs_list_box.h): rows of text
// drawn by their item objects, one current row, texts edited in place, and
// every change asked of and told to the owner through IVSListBoxNotifier.
// The list owns its items.

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>

#include <cstdint>

class CVSListCtrl;
class CScrollInfo;
class QPainter;

// One row of the list.
class CVSListCtrlItem
{
public:
    static constexpr uint32_t kSelected = 0x0001;
    // The text was changed by an edit in place.
    static constexpr uint32_t kTextEdited = 0x4000;

    virtual ~CVSListCtrlItem() = default;
    // Paints the row: window colours, highlight when selected in a focused
    // list, button face when selected in an unfocused one; the text 3 pixels
    // in from the left and 1 below the top, clipped to the row.
    virtual void Draw(QPainter& painter, const QRect& row, bool listHasFocus, const QPalette& palette);
    // Edits the text in an in-place box over the row; true when the edit was
    // taken (not ended with Esc), the text then set from the box.
    virtual bool EditInPlace(CVSListCtrl* list, const QRect& row);
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& text) = 0;

    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }
    bool IsSelected() const { return m_state & kSelected; }

private:
    uint32_t m_state = 0;
};

// The owner of an editable list: asked before and told after each change.
class IVSListBoxNotifier
{
public:
    virtual ~IVSListBoxNotifier() = default;
    // A new item for New, or null to add nothing.
    virtual CVSListCtrlItem* CreateNewItem() = 0;
    // May the current item be left? False keeps it current.
    virtual bool OnBeforeLeaveItem(CVSListCtrlItem* item);
    // The current item changed (null: none is current).
    virtual void OnSelectionChanged(CVSListCtrlItem* item);
    virtual void OnShowItemProperties(CVSListCtrlItem* item);
    virtual void OnAfterAddItem(CVSListCtrlItem* item);
    // The item's text was edited in place.
    virtual void OnAfterEditItem(CVSListCtrlItem* item);
    // May the item be deleted? False keeps it.
    virtual bool OnBeforeRemoveItem(CVSListCtrlItem* item);
    virtual void OnAfterMoveItemUp(CVSListCtrlItem* item);
    virtual void OnAfterMoveItemDown(CVSListCtrlItem* item);
};

class CVSListCtrl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CVSListCtrl(QWidget* parent = nullptr);
    ~CVSListCtrl() override;

    void SetNotifier(IVSListBoxNotifier* notifier) { m_notifier = notifier; }
    IVSListBoxNotifier* GetNotifier() const { return m_notifier; }

    // Appends the item (the list owns it from now on) and scrolls it into
    // view without making it current; its index.
    int AddItem(CVSListCtrlItem* item);
    CVSListCtrlItem* GetItem(int index) const;
    int GetItemCount() const { return int(m_items.size()); }
    int IndexOf(const CVSListCtrlItem* item) const;
    CVSListCtrlItem* GetCurrentItem() const { return m_current; }
    // Makes the item (null: none) current, when the owner lets the current
    // one be left; scrolls it into view and tells the owner.
    bool SetCurrentItem(CVSListCtrlItem* item);
    // The item at the index (none outside) becomes current.
    void SelectItem(int index);

    // The button actions.
    void NewItem();
    void DeleteItem();
    void MoveItemUp();
    void MoveItemDown();
    void ShowItemProperties();

    // The row's band below the top row (viewport coordinates), 1 pixel down.
    QRect GetItemRect(int index) const;
    void UpdateScrollBar();

    int GetTopIndex() const { return m_topIndex; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowsPerPage() const;
    void SetLeftMargin(int width);
    int GetLeftMargin() const { return m_leftMargin; }
    void SetMarginColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Edits the current item in place (F2, a second click) and tells the
    // owner when the edit was taken.
    void editCurrent();
    QRect editRect(int index) const;
    void setTopIndex(int top);
    void scrollIntoView(int index);
    int maxTopIndex() const;
    void moveCurrent(int step);
    void updateRowHeight();

    QList<CVSListCtrlItem*> m_items;
    CVSListCtrlItem* m_current = nullptr;
    IVSListBoxNotifier* m_notifier = nullptr;
    int m_leftMargin = 0;
    QColor m_marginColor;
    int m_topIndex = 0;
    int m_rowHeight = 20;
    CScrollInfo* m_scroll;
};
