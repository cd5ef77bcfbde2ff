/*
 * The popup window of a palette button: a frameless popup with a 1-pixel frame around the grid.
 * Enter, Esc, a choice in the grid and any outside close all go through finish. finish sends
 * exactly one of chosen or cancelled and then closes the window, which deletes itself.
 */
#include "editor/formula/widgets/tool_bar_dlg.h"

#include "editor/formula/widgets/tool_bar_btn_ctrl.h"

#include <QKeyEvent>
#include <QPainter>

CToolBarDlg::CToolBarDlg(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
    , m_grid(new CToolBarBtnCtrl(this))
{
    // Each close deletes the popup, so the button's QPointer becomes null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Focus given to the popup goes on to the grid.
    setFocusProxy(m_grid);
    connect(m_grid, &CToolBarBtnCtrl::chosen, this, [this] { finish(true); });
}

void CToolBarDlg::FitToImages()
{
    const QSize cell = m_grid->CellSize();
    const QSize grid(cell.width() * m_grid->GetColumns(), cell.height() * m_grid->GetRows());
    // The window is 2 pixels larger each way, and the grid sits at (1,1) inside the frame.
    resize(grid.width() + 2, grid.height() + 2);
    m_grid->setGeometry(1, 1, grid.width(), grid.height());
}

void CToolBarDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finish(true);
        break;
    case Qt::Key_Escape:
        finish(false);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CToolBarDlg::closeEvent(QCloseEvent* event)
{
    // Closed from outside (a click elsewhere, another window activated).
    finish(false);
    QWidget::closeEvent(event);
}

void CToolBarDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CToolBarDlg::finish(bool choice)
{
    // close() below calls closeEvent, which calls finish again. The flag keeps that second call
    // from also emitting cancelled after a choice.
    if (m_finished)
        return;
    m_finished = true;
    if (choice)
        emit chosen();
    else
        emit cancelled();
    close();
}
