#pragma once

// The colour popup of colour rows: colour squares in columns, an optional
// automatic button above them (its label and a crossed square) and an
// optional button for another colour below. A choice is reported once and
// closes the popup; Escape or a click outside closes it without one.

#include "platform/archive/windows_records.h"

#include <QFrame>

#include <vector>

class CColorPopup : public QFrame
{
    Q_OBJECT
public:
    CColorPopup(const std::vector<WinApi::COLORREF>& colors, WinApi::COLORREF current, int columns,
                WinApi::COLORREF automatic, const QString& automaticLabel, const QString& otherLabel,
                QWidget* parent = nullptr);

    // Where things are, in the popup's coordinates; empty when not shown.
    QRect CellRect(int index) const;
    QRect AutomaticRect() const;
    QRect OtherRect() const;
    int GetColumns() const { return m_columns; }
    int GetColorCount() const { return int(m_colors.size()); }

signals:
    void colorPicked(WinApi::COLORREF color);
    void otherRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // -1 automatic, -2 other, a cell index, or -3 for nothing.
    int HitTest(QPoint point) const;
    void Choose(int hit);

    std::vector<WinApi::COLORREF> m_colors;
    WinApi::COLORREF m_current;
    WinApi::COLORREF m_automatic;
    QString m_automaticLabel;
    QString m_otherLabel;
    int m_columns;
    int m_cell = 18;
    int m_hot = -3;
    // The release of the click that opened the popup chooses nothing.
    bool m_pressedInside = false;
};

// Draws the colour square of a colour row or button: filled, framed in
// black, crossed from corner to corner for the automatic colour.
class QPainter;
void DrawColorSquare(QPainter& dc, const QRect& square, WinApi::COLORREF color, bool crossed);
