#pragma once

// Undo (57659) and Redo (57660) of the toolbar as split buttons: the button
// undoes or redoes one step of the active page view, its arrow opens the
// list of that view's steps, newest first, and undoes or redoes as many as
// the person takes. The design page lists its own steps, the HTML source its
// text's; with another tab in front the arrow does nothing.

#include "platform/classlib/command_ids.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>

class CToolBar;
class CViewDesign;
class CViewSource;
class QToolButton;

class CHtmlUndoButton : public QObject
{
    Q_OBJECT
public:
    // The view of its kind that is in front, or null.
    using DesignSource = std::function<CViewDesign*()>;
    using SourceViewSource = std::function<CViewSource*()>;

    // Gives the toolbar's button of the command its arrow, now and whenever
    // the toolbar makes the button anew. The toolbar owns the result; a
    // second call for the command replaces the sources.
    static CHtmlUndoButton* Attach(CToolBar* toolBar, CommandId id, DesignSource activeDesign,
                                   SourceViewSource activeSource = {});

    // The arrow: the step list below the button; the number of steps taken
    // (0 when none, cancelled, disabled, or no page view is in front).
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
    SourceViewSource m_activeSource;
};
