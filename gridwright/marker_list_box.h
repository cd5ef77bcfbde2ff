#pragma once

// The markers a marker style can take, as one row of about square cells
// scrolled sideways: the character codes 33 to 255 in the style's font in
// character mode, else the 16 shapes. Each cell shows its marker as the chart
// draws it, in the style's colours and size; the selected cell is framed in
// black.

#include "gridwright/model/model_styles.h"

#include <QImage>
#include <QListWidget>

class CMarkerListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstCharacter = 33;
    static constexpr int kCharacterCount = 223; // codes 33 to 255

    // The style is the dialog's working copy; it is read at each paint.
    CMarkerListBox(const CMarkerStyle& style, QWidget* parent = nullptr);

    // The items of the style's mode, with the style's code or shape selected.
    void Fill();

    // A cell as high as the list's client area and about as wide: the
    // width divided by the number of whole heights it holds.
    QSize CellSize() const;
    // The style with the item's code or shape in place of its own.
    CMarkerStyle ItemStyle(int row) const;
    void DrawCell(QPainter& painter, const QRect& rect, int row, bool selected, bool focus) const;
    QImage RenderCell(int row, bool selected) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const CMarkerStyle& m_style;
};
