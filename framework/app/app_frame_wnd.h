#pragma once

// The frame every program's main frame derives from (through CSdiFrameWnd).
// It gives each frame the suite-wide commands: the touch-mode switch (59401,
// in a View menu, checked while touch mode is on) and Help Topics (57667, in
// the Help menu), both added to the menu bar when its resource lacks them;
// the restart in a new language after a language change; and the reaction to
// setting changes: "TouchModeChanged", whether this program or another one
// changed the stored flag, reloads it, tells every widget of the frame
// (CSettingChangeEvent) and lays out and repaints the frame.
//
// It also runs the user's own menu entries. The user tools: 12000 opens the
// tools dialog, 12002-12050 run the tools, and each time the menu holding
// the placeholder 12001 opens, the placeholder gives way to one entry per
// tool (title and icon). The lessons menu: the popup holding 25857 ("Edit
// Lessons...", which opens the lessons editor) is rebuilt each time it
// opens, with one entry per lesson before its last two items (at most 33,
// commands 25858-25890, a title "/s" giving a separator, and the radio mark
// on the lesson that is the open document); 25858-25890 run the lessons.

#include "framework/app/language_restart.h"
#include "platform/classlib/frame_wnd.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
namespace Registry { class ValueWatcher; }

inline constexpr CommandId ID_VIEW_TOUCH_MODE = 59401;
inline constexpr CommandId ID_HELP_FINDER = 57667;
inline constexpr CommandId ID_EDIT_LESSONS = 25857;
inline constexpr CommandId ID_LESSON_FIRST = 25858;
inline constexpr CommandId ID_LESSON_LAST = 25890;

class CAppFrameWnd : public CFrameWnd, public ILanguageRestart
{
    Q_OBJECT
public:
    explicit CAppFrameWnd(QWidget* parent = nullptr);
    ~CAppFrameWnd() override;

    // Asks with message 1023 whether to restart now. On Yes a changed
    // document is offered for saving first (Cancel or a failed save stops
    // here); then the program's own executable starts again with "/lang"
    // and the current language, and this process ends at once with exit
    // code 1, without closing documents or running the clean-up (so no
    // "/exit" reaches the help program). A failed start keeps it running.
    void RestartWithLanguage() override;

    // How the process ends after a restart; tests put a recorder there.
    using EndProcess = std::function<void(int exitCode)>;
    static EndProcess SetEndProcess(EndProcess end);

    // A changed setting, named by its section. Returns whether a value was applied.
    virtual bool OnSettingChange(const QString& section);
    // How many setting changes the frame applied.
    int GetAppliedSettingChanges() const { return m_appliedChanges; }

    // The user's menus as they stand when the popup opens.
    void RebuildToolsMenu(QMenu* menu);
    void RebuildLessonsMenu(QMenu* menu);
    // Runs lesson number n (from 1); false when it did not run.
    bool RunLesson(int number);
    // Opens the lessons editor.
    void OnEditLessons();
    // Opens the tools dialog.
    void OnCustomizeTools();

signals:
    // After a setting change was applied.
    void settingChanged(const QString& section);

protected:
    void OnMenuBarLoaded() override;

private:
    void ConnectUserMenus();

    Registry::ValueWatcher* m_touchWatcher;
    // The entries the last rebuild put into each user menu.
    QHash<QMenu*, QList<QAction*>> m_userEntries;
    int m_appliedChanges = 0;
};
