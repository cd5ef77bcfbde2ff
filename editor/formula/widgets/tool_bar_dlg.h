#pragma once

// The popup of a palette button: a frameless window right below the button
// holding the grid of the palette's pictures. Enter chooses the selected
// picture, Esc, a click outside or losing the activation cancels. Only one
// popup is open at a time, as with any popup window.

#include <QWidget>

class CToolBarBtnCtrl;

class CToolBarDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CToolBarDlg(QWidget* owner);

    CToolBarBtnCtrl* Grid() const { return m_grid; }
    // The window takes the size of the grid's pictures with a 1-pixel frame.
    void FitToImages();

signals:
    void chosen();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish(bool choice);

    CToolBarBtnCtrl* m_grid;
    bool m_finished = false;
};
