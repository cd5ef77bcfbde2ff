#pragma once

// What the cells and the grid need of the window side: the in-place editors,
// dialogs, message boxes, the themed check box and radio button and the
// clipboard. The window grid (CGridView) implements it; a grid without a
// window has none, and the cells then neither edit nor draw buttons.

#include "platform/archive/windows_records.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

class QMimeData;
class QPainter;

struct CellEditRequest
{
    QRect rect;            // the cell rectangle in the grid's client coordinates
    QString text;          // the text the editor starts with
    int key = 0;           // the key that started editing (GridKey::Mouse for a click)
    WinApi::LOGFONT font;  // the cell format's font
    int alignment = 0;     // 0 left, 1 centred, 2 right
    bool multiLine = false;
    bool border = false;
};

struct CellEditResult
{
    bool changed = false; // the final text differs from the start text
    QString text;
    int endKey = 0;       // Tab, Return, Esc, an arrow or page key, or 0
};

class IGridHost
{
public:
    virtual ~IGridHost() = default;

    // The in-place edit box, browse edit and drop-down list.
    virtual CellEditResult EditText(const CellEditRequest& request) = 0;
    virtual CellEditResult EditFileName(const CellEditRequest& request, int browseMode) = 0;
    virtual CellEditResult EditList(const CellEditRequest& request, const QStringList& choices) = 0;
    // A file-open dialog for an existing file; the filter in the "name|pattern|"
    // form of the string tables. Empty when cancelled.
    virtual QString AskOpenFileName(const QString& filter) = 0;
    // A message box with the string of the id, "%1"... replaced.
    virtual void ShowMessage(uint32_t stringId, const QStringList& insertions = {}) = 0;
    // An error the user is told about (a layout that could not be read).
    virtual void ShowErrorText(const QString& text) = 0;
    // The theme's check box or radio button, centred in the rectangle.
    virtual void DrawButton(QPainter& painter, const QRect& rect, bool radio, bool checked) = 0;
    // The clipboard: Unicode text in, and what it holds out (null when it
    // cannot be opened).
    virtual bool SetClipboardText(const QString& text) = 0;
    virtual const QMimeData* ClipboardData() = 0;
    // The cell's rectangle is repainted without erasing first.
    virtual void InvalidateRect(const QRect& rect) = 0;
};
