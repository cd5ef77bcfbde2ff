#pragma once

// The touch tree's window: large rows drawn entirely by the tree through a
// back buffer, for a finger as well as a mouse. Parents open and close with
// a tap, one item can be selected, items can carry a check box, and a text
// filter shows only matching items and their ancestors (the rules live in
// CTouchTreeModel). Options select the Guidescope build: its keys, its
// filter and selection rules, and the popup of truncated texts.

#include "framework/widgets/popup_text.h"
#include "reporter/touchtree/touch_tree_model.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QVector>

class CPopupText;
class CTitleTip;

class CTouchTreeView : public QAbstractScrollArea, public CTouchTreeModel, public CPopupTextNotifier
{
    Q_OBJECT
public:
    // "Failed to create tree control."
    static constexpr uint32_t IDS_CREATE_FAILED = 9200;

    explicit CTouchTreeView(QWidget* parent = nullptr);
    ~CTouchTreeView() override;

    // Makes the tree a child of the parent with that control id; without a
    // parent it shows "Failed to create tree control." and gives false.
    bool CreateTree(QWidget* parent, uint32_t controlId);
    // Loads the image strip from a bitmap resource (0: keep the images) with
    // the mask colour made transparent, and measures rows for the fonts and
    // the touch mode.
    void Initialize(uint32_t bitmapId, const QColor& mask = QColor(255, 0, 255));
    // The same with a strip given directly (square images of its height).
    void SetImageStrip(const QPixmap& strip, const QColor& mask = QColor(255, 0, 255));
    int GetImageCount() const { return int(m_images.size()); }

    // Draws one row into the rectangle and moves it down by one row;
    // returns the row height.
    virtual int DrawItem(QPainter& painter, const CTouchTreeItem& item, QRect& row, bool selected, bool hot);

    // The Guidescope build's popup of truncated texts; the title tip of the other builds.
    CPopupText* GetPopup() const { return m_popup; }
    CTitleTip* GetTitleTip() const { return m_titleTip; }
    void OnPopupShown() override {}
    void OnPopupHidden() override;

    // Options of the look.
    const QFont& GetNormalFont() const { return m_normalFont; }
    const QFont& GetBoldFont() const { return m_boldFont; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    void InvalidateAll(bool erase) override;
    void InvalidateRow(int index) override;
    int TextWidth(const CTouchTreeItem& item) const override;

private:
    void measure();
    void syncScrollBars();
    void offerTip(int index);
    void hideTip();
    bool tipVisible() const;

    QVector<QPixmap> m_images;
    QFont m_normalFont;
    QFont m_boldFont;
    CPopupText* m_popup = nullptr;
    CTitleTip* m_titleTip = nullptr;
    bool m_buttonDown = false;
    bool m_syncing = false;
    int m_tipItem = -1;
};

// The tree as a plain child window of a pane or dialog: a click gives it
// the keyboard focus.
class CTouchTreeControl : public CTouchTreeView
{
    Q_OBJECT
public:
    explicit CTouchTreeControl(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
