#pragma once

// The suite-wide touch-mode flag: when it is on, rows, captions and gaps are
// drawn larger. It is stored once for all programs of the user under
// "Software\Orbelin\Common\Touch", integer value "Enable", read from HKCU and,
// when the key is missing there, from HKLM; written to HKCU only.

#include <QString>

#include <functional>

class CTouchMode
{
public:
    // The flag, loaded from the registry on first use.
    static bool IsOn();
    // Sets the process-wide flag without storing it.
    static void Set(bool on);

    // Reads the flag: "Enable" read as a truth value (a value of another type
    // counts as missing); with the key in neither root, off (no slate-mode
    // detection here).
    static void Load();

    // Inverts the flag, writes it when `store` is set (a failed write leaves
    // the new flag in memory only) and broadcasts the setting change
    // "TouchModeChanged"; returns the broadcast's result.
    static bool Toggle(bool store);

    // What a broadcast does in this process: the frames install one that
    // hands the section to their setting-change handling. Other processes
    // see the stored value change. Without one, the broadcast gives true.
    using Broadcast = std::function<bool(const QString& section)>;
    static void SetBroadcast(Broadcast broadcast);

    static QString KeyPath();
    static QString ValueName();
    // The setting-change section of the broadcast.
    static QString ChangedSection();
};

// Whether a setting-change section concerns touch input:
// "ConvertibleSlateMode", "UserInteractionMode" or "TouchModeChanged",
// ignoring case. A null section gives false.
bool IsTouchSettingChange(const QString& section);
