#pragma once

// The suite's splitter: its bars are as wide as the touch gap of the
// display (7 pixels at 96 DPI, doubled in touch mode) and follow a change of
// the touch mode or of the screen. Dragging a bar resizes the panes live;
// dragging can be switched off, and the bars then show the normal cursor and
// take no clicks.

#include <QSplitter>

class CSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    explicit CSplitterWnd(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    // Bar widths from the current touch gap, laid out again at once when
    // the splitter is shown.
    void ApplyTouchGap();

    void SetLiveDragging(bool live) { setOpaqueResize(live); }
    bool IsLiveDragging() const { return opaqueResize(); }
    void EnableDragging(bool enable);
    bool IsDraggingEnabled() const { return m_draggingEnabled; }

protected:
    bool event(QEvent* event) override;
    QSplitterHandle* createHandle() override;

private:
    void applyDragging(QSplitterHandle* handle) const;

    bool m_draggingEnabled = true;
};
