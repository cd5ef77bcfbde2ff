#pragma once

// The frame every program's main frame derives from (through CSdiFrameWnd).
// It gives each frame the suite-wide commands: the touch-mode switch (59401,
// in a View menu, checked while touch mode is on) and Help Topics (57667, in
// the Help menu), both added to the menu bar when its resource lacks them;
// the restart in a new language after a language change; and the reaction to
// setting changes: "TouchModeChanged", whether this program or another one
// changed the stored flag, reloads it, tells every widget of the frame
// (CSettingChangeEvent) and lays out and repaints the frame.

#include "framework/app/language_restart.h"
#include "platform/classlib/frame_wnd.h"

#include <QString>

#include <functional>

namespace Registry { class ValueWatcher; }

inline constexpr CommandId ID_VIEW_TOUCH_MODE = 59401;
inline constexpr CommandId ID_HELP_FINDER = 57667;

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

signals:
    // After a setting change was applied.
    void settingChanged(const QString& section);

protected:
    void OnMenuBarLoaded() override;

private:
    Registry::ValueWatcher* m_touchWatcher;
    int m_appliedChanges = 0;
};
