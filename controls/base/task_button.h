#pragma once

// A push button with a drop-down arrow part at its right end that opens a
// menu (the first popup of a menu resource; its commands go to the button's
// parent). The arrow part is as wide as a scroll bar plus 4 pixels. Down
// and a press on the arrow open the menu; a press elsewhere is a plain
// click. The button is drawn by the style: hot while the mouse is over it,
// marked as the default button when it is one.

#include <QToolButton>

#include <cstdint>

class CTaskButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CTaskButton(QWidget* parent = nullptr);

    void SetMenuId(uint32_t menuId) { m_menuId = menuId; }
    uint32_t GetMenuId() const { return m_menuId; }
    // The default-button state (the default push button style bit).
    void SetDefault(bool isDefault, bool redraw = true);
    bool IsDefault() const { return m_default; }
    bool IsHot() const { return m_hot; }
    bool IsArrowPressed() const { return m_arrowPressed; }

    QRect GetArrowRect() const;
    QRect GetTextRect() const;

    // Shows the menu right-aligned below the arrow part; the chosen command
    // (0: none) goes to the parent.
    uint32_t OpenMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    uint32_t m_menuId = 0;
    bool m_default = false;
    bool m_arrowPressed = false;
    bool m_hot = false;
};
