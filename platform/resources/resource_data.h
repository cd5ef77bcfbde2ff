#pragma once

// The resources one language of a bundle holds: string tables, menus,
// accelerator tables, toolbars, dialog texts and custom resources.
// Texts are stored as the program shows them: "&" marks a mnemonic, a tab
// in a menu item separates the label from its accelerator text.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

namespace Resources {

// Resource types as numbers, as the Windows platform numbers them. Custom
// resources may also carry a type name ("STYLE_XML", "HTML").
namespace Type {
inline constexpr uint16_t Bitmap = 2;
inline constexpr uint16_t Icon = 3;
inline constexpr uint16_t Menu = 4;
inline constexpr uint16_t Dialog = 5;
inline constexpr uint16_t String = 6;
inline constexpr uint16_t Accelerator = 9;
inline constexpr uint16_t Html = 23;
inline constexpr uint16_t Toolbar = 241;
// The suite's own binary resources: templates, grid layouts, "NEW.QADB", ...
inline constexpr uint16_t Custom = 301;
} // namespace Type

struct MenuItem
{
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    uint32_t id = 0;          // command id (Command); 0 for popups and separators
    QString text;             // "&Open...\tCtrl+O"
    bool checked = false;
    bool grayed = false;
    QList<MenuItem> children; // Popup only

    // The text before the tab ("&Open...") and after it ("Ctrl+O").
    QString label() const;
    QString shortcutText() const;
    // Written out: a defaulted comparison of a type that holds a list of
    // itself is not seen by Qt's container comparison traits.
    bool operator==(const MenuItem& other) const;
};

struct Menu
{
    uint32_t id = 0;
    QList<MenuItem> items;    // the menu bar's entries (usually popups)
    bool operator==(const Menu&) const = default;
};

struct Accelerator
{
    QString key;              // QKeySequence portable text: "Ctrl+N", "F1", "Shift+Del"
    uint32_t command = 0;
    bool operator==(const Accelerator&) const = default;
};

struct AcceleratorTable
{
    uint32_t id = 0;
    QList<Accelerator> entries;
    bool operator==(const AcceleratorTable&) const = default;
};

struct Toolbar
{
    uint32_t id = 0;
    uint32_t bitmap = 0;      // bitmap resource (Type::Bitmap) holding the button images side by side
    int buttonWidth = 16;
    int buttonHeight = 15;
    QList<uint32_t> buttons;  // command ids in order; 0 is a separator
    bool operator==(const Toolbar&) const = default;
};

struct DialogControl
{
    uint32_t id = 0;
    QString text;
    bool operator==(const DialogControl&) const = default;
};

struct Dialog
{
    uint32_t id = 0;
    QString caption;
    QList<DialogControl> controls; // in source order

    // The control's text, or a null string when the dialog has no such control.
    QString controlText(uint32_t controlId) const;
    bool operator==(const Dialog&) const = default;
};

// Key of a custom resource: its type and name, each either a number written
// in decimal ("301", "128") or a name ("NEW.QADB"). Names compare without
// regard to case, as resource names do.
struct CustomKey
{
    QString type;
    QString name;
    static CustomKey make(const QString& type, const QString& name);
    bool operator==(const CustomKey&) const = default;
};
size_t qHash(const CustomKey& key, size_t seed = 0) noexcept;

// Everything one language of a bundle holds.
struct LanguageResources
{
    uint16_t language = 0;                  // language id: 1033, 1031, ...; 0 is neutral
    QHash<uint32_t, QString> strings;       // an empty entry counts as missing
    QHash<uint32_t, Menu> menus;
    QHash<uint32_t, AcceleratorTable> accelerators;
    QHash<uint32_t, Toolbar> toolbars;
    QHash<uint32_t, Dialog> dialogs;
    QHash<CustomKey, QString> customFiles;  // path of the data, relative to the source file
};

} // namespace Resources
