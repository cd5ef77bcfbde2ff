/*
 * Ends the mouse and keyboard modes and asks the shared help client to show the help, with the
 * wait cursor shown during the call.
 */
#include "framework/widgets/html_help.h"

#include "framework/core/help_client.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

void CancelModes()
{
    // Each close may open nothing new; a popup that refuses to close ends the loop.
    QWidget* previous = nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        // If closing a popup leaves the same one active, the loop stops instead of spinning.
        if (popup == previous)
            break;
        previous = popup;
        popup->close();
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber())
        grabber->releaseKeyboard();
}

bool HtmlHelp(QWidget* window, const QString& helpFilePath, uint32_t data, uint32_t command)
{
    if (helpFilePath.isEmpty())
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CancelModes();
    Q_UNUSED(window);
    const bool shown = CHelpClient::Instance().ShowHelp(helpFilePath, data, command);
    // Qt stacks override cursors, so each set needs this one restore, whether the help was shown
    // or not.
    QGuiApplication::restoreOverrideCursor();
    return shown;
}
