#pragma once

// Undo (57659) and Redo (57660) of the toolbar as split buttons: the button
// undoes or redoes one step of the design page, its arrow opens the list of
// the design page's steps, newest first, and undoes or redoes as many as the
// person takes. While another tab than Design is active the arrow does
// nothing (the source view has undo buttons of its own).

#include "platform/classlib/command_ids.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>

class CToolBar;
class CViewDesign;
class QToolButton;

class CHtmlUndoButton : public QObject
{
    Q_OBJECT
public:
    using DesignSource = std::function<CViewDesign*()>;

    // Gives the toolbar's button of the command its arrow, now and whenever
    // the toolbar makes the button anew. The toolbar owns the result; a
    // second call for the command replaces the design source.
    static CHtmlUndoButton* Attach(CToolBar* toolBar, CommandId id, DesignSource activeDesign);

    // The arrow: the step list below the button; the number of steps taken
    // (0 when none, cancelled, disabled, or no design page is active).
    int CreatePopupMenu();

    QToolButton* Button() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CHtmlUndoButton(CToolBar* toolBar, CommandId id);
    // Takes the toolbar's current button of the command.
    void hook();
    bool onArrow(QPoint position) const;

    CToolBar* m_toolBar;
    QPointer<QToolButton> m_button;
    CommandId m_id;
    DesignSource m_activeDesign;
};
