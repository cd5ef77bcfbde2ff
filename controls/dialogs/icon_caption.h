#pragma once

// A caption bar: a flat or left-to-right gradient background, an optional
// raised frame and a plain border band, the window text in one line,
// vertically centred, and an optional small icon before the text or at the
// right end. The owner sets the colours and options directly.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>

class CIconCaption : public QLabel
{
    Q_OBJECT
public:
    explicit CIconCaption(QWidget* parent = nullptr);

    QColor m_crHighlight;    // light side of the frame
    QColor m_crShadow;       // dark side of the frame
    QColor m_crBorder;       // the border band
    QColor m_crFace;         // kept for the owner; not painted
    QColor m_crGradientLeft;
    QColor m_crGradientRight;
    QColor m_crText;
    int m_nBorderWidth = 0;
    const QFont* m_pFont = nullptr; // not owned; null: the caption's own font
    QIcon m_icon;                   // null: no icon
    bool m_bRaisedFrame = true;
    bool m_bIconAtRight = true;

    // The small-icon size the caption draws its icon at.
    int SmallIconSize() const;
    // The rectangle the text is drawn in (client coordinates).
    QRect TextRect() const;
    // Where the icon goes; empty without an icon.
    QRect IconRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Frame and border colours from the palette; text and gradient stay.
    void readSystemColours();
    QFont m_ownFont;
};
