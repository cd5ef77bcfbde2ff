#pragma once

// Typing into a grid as a person does: a key on the grid opens the cell's
// in-place editor, which runs its own loop until it ends, so what goes into
// the editor is sent once the editor is on screen.

#include "controls/grid/grid_view.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>

namespace GridTyping {

// Runs step on the in-place editor once it is shown.
inline void WhenEditorOpens(CGridView& grid, std::function<void(QLineEdit*)> step)
{
    QTimer::singleShot(0, &grid, [&grid, step] {
        auto* editor = grid.findChild<QLineEdit*>(QStringLiteral("id8"));
        if (!editor || !editor->isVisible()) {
            WhenEditorOpens(grid, step);
            return;
        }
        step(editor);
    });
}

// Types text into the cell: its first character opens the editor, the rest
// go into it, and Return takes the value.
inline void TypeIntoCell(CGridView& grid, int row, int col, const QString& text)
{
    grid.SetFocusCell(row, col);
    WhenEditorOpens(grid, [text](QLineEdit* editor) {
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    });
    QTest::keyClicks(&grid, text.left(1));
}

} // namespace GridTyping
