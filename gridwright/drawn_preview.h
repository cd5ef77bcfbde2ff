#pragma once

// A sample the style dialogs draw themselves: the dialog's drawing function
// paints the whole widget each time it is shown or changed.

#include <QImage>
#include <QWidget>

#include <functional>

class CDrawnPreview : public QWidget
{
    Q_OBJECT
public:
    using DrawFunction = std::function<void(QPainter& painter, const QRect& rect)>;

    CDrawnPreview(DrawFunction draw, QWidget* parent = nullptr);

    // The sample as it would be drawn at that size.
    QImage Render(QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawFunction m_draw;
};
