#pragma once

// Arranges the controls of a window by a tree of panes (controls/layout/
// pane.h) built in code when the window opens, keeps the window within the
// tree's minimum and maximum size, and remembers the window's placement in
// the program's profile. Controls are found by their identifiers (object
// names "id<N>", as the class layer's dialogs name them).

#include "controls/layout/pane.h"
#include "controls/layout/pane_group.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

// An item's control: a widget of the managed window.
class CWidgetLayoutControl : public Layout::ILayoutControl
{
public:
    explicit CWidgetLayoutControl(QWidget* widget);
    // The widget's size; its preferred size while nothing has sized it yet.
    QSize CurrentSize() const override;
    // A combo box keeps its height.
    bool KeepsHeight() const override;
    void Place(const QRect& rect) override;
    QWidget* GetWidget() const;

private:
    class Private;
    std::shared_ptr<Private> d;
};

class CLayoutManager : public Layout::ILayoutHost
{
public:
    explicit CLayoutManager(QWidget* window);
    ~CLayoutManager() override;

    static constexpr int kDefaultBorder = 5;

    // Releases any old root and makes a new empty group the root.
    std::shared_ptr<Layout::Pane> CreateRoot(int orientation, int gap = 0, int extraBorder = 0);
    // An empty group of this window, to be filled and added with AddPane.
    std::shared_ptr<Layout::Pane> NewPane(int orientation, int gap = 0, int extraBorder = 0);
    // A group of the child control with that id and the `followers` controls
    // after it, sized as the control is now; null when the window has no such
    // control. The caller adds it to a pane of its tree.
    std::shared_ptr<Layout::PaneGroup> CreateGroupPane(uint32_t controlId, int followers, int orientation,
                                                       uint32_t mode, int gap, int border, int extraHeight,
                                                       int fixedSize);
    virtual void SetRootPane(Layout::CPaneBase root);
    const Layout::CPaneBase& GetRootPane() const { return m_root; }
    void ReleaseRoot() { m_root.reset(); }

    // Keeps a top-level window within the tree's bounds, then lays the
    // controls out inside the borders.
    virtual void RecalcLayout();
    // The window's client rectangle.
    virtual QRect GetLayoutRect() const;
    // Lays the root out unless the rectangle has no width or no height.
    virtual void DoLayout(const QRect& rect);

    // The window's smallest and largest size for the tree (client size; a
    // width or height of QWIDGETSIZE_MAX: no maximum). Nothing without a
    // root.
    QSize MinimumWindowSize() const;
    QSize MaximumWindowSize() const;

    // "WindowPlacement" in the profile section named by the key: a record of
    // exactly 44 bytes is applied (moved onto a screen when it lies off
    // every screen); anything else is ignored. False when nothing was applied.
    bool LoadPlacement(const QString& key);
    // Stores the window's placement, maximised or normal.
    bool SavePlacement(const QString& key);

    void SetBorders(int horizontal, int vertical);
    int GetHorizontalBorder() const { return m_borderX; }
    int GetVerticalBorder() const { return m_borderY; }
    const QString& GetProfileKey() const { return m_key; }
    void SetProfileKey(const QString& key) { m_key = key; }
    QWidget* GetLayoutWindow() const { return m_window; }

    std::shared_ptr<Layout::ILayoutControl> FindControl(uint32_t id) override;

private:
    QWidget* findChildControl(uint32_t id) const;
    // Width and height of what lies between the window and its layout rectangle.
    QSize frameSize() const;

    QWidget* m_window;
    Layout::CPaneBase m_root;
    QString m_key;
    int m_borderX = kDefaultBorder;
    int m_borderY = kDefaultBorder;
    bool m_inRecalc = false;
};
