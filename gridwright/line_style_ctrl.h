#pragma once

// Edits the colour and width of a pen and shows a sample of the line: a
// colour control and a width spin box in a row at the bottom, the preview
// above them, and a group box with the control's caption when it has one.
// The pen's style and y width are kept as given.

#include "platform/archive/windows_records.h"

#include <QRect>
#include <QWidget>

class CColorControl;
class QGroupBox;
class QSpinBox;

class CLineStyleCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kClassName = "PXLINESTYLE";
    enum ChildId { ColorId = 100, WidthId = 101 };
    static constexpr int kMaxWidth = 10;

    explicit CLineStyleCtrl(QWidget* parent = nullptr, const QString& caption = {});

    void setPen(const WinApi::LOGPEN& pen);
    WinApi::LOGPEN pen() const { return m_pen; }
    // The preview's background; repaints the preview.
    void setBackground(WinApi::COLORREF color);
    WinApi::COLORREF background() const { return m_background; }
    // A straight sample line instead of the zigzag.
    void setStraightSample(bool straight);

    QRect previewRect() const { return m_preview; }
    CColorControl* colorControl() const { return m_color; }
    QSpinBox* widthBox() const { return m_width; }
    QGroupBox* groupBox() const { return m_group; }

signals:
    // The user changed the colour or the width.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void layoutChildren();
    void onColorChosen();
    void onWidthChanged(int width);

    WinApi::LOGPEN m_pen;
    WinApi::COLORREF m_background = 0xFFFFFF;
    bool m_straight = false;
    QRect m_preview;
    QGroupBox* m_group = nullptr;
    CColorControl* m_color = nullptr;
    QSpinBox* m_width = nullptr;
    bool m_settingPen = false;
};

// "PXLINESTYLE" in the custom-control table, so that dialogs built from
// resources find it; true when registered (also when it already was).
bool RegisterLineStyleCtrlClass();
