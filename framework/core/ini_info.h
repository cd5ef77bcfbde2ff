#pragma once

// Numbered lists of profile entries that the user edits in a list dialog
// (CIniMenuDlg): entry n is the profile text "User<n>" of one section, and
// the list ends at the first missing number. CLessonInfo is the entry of the
// lessons menu: a title and a command, in the section "UserMenu<ABBR>" of
// the user-interface language, so each language has its own list.

#include "platform/archive/archive_object.h"

#include <QString>

#include <cstdint>
#include <functional>

// The text fields of the dialog that shows an entry, by control id.
class IIniFields
{
public:
    virtual ~IIniFields() = default;
    virtual QString GetFieldText(uint32_t controlId) const = 0;
    virtual void SetFieldText(uint32_t controlId, const QString& text) = 0;
};

class CIniInfo : public CObject
{
public:
    // profileKey: the program's profile key ("Software\Orbelin\Editor").
    explicit CIniInfo(const QString& profileKey) : m_profileKey(profileKey) {}

    // Deletes the whole section.
    virtual void ClearSection();
    virtual QString GetSectionName() const = 0;
    // Reads entry n (from 1); false when it is missing or empty.
    virtual bool LoadEntry(int number) = 0;
    virtual void SaveEntry(int number) = 0;
    virtual void ShowInDialog(IIniFields& fields) const = 0;
    virtual bool ReadFromDialog(const IIniFields& fields) = 0;

    const QString& GetProfileKey() const { return m_profileKey; }
    // The registry key of the section.
    QString SectionKey() const;
    static QString EntryName(int number);

private:
    QString m_profileKey;
};

class CLessonInfo : public CIniInfo
{
public:
    static constexpr uint32_t IDC_TITLE = 151;
    static constexpr uint32_t IDC_COMMAND = 152;

    explicit CLessonInfo(const QString& profileKey) : CIniInfo(profileKey) {}

    QString m_strTitle;
    QString m_strCommand;

    // "UserMenu" and the abbreviation of the interface language ("UserMenuDEU").
    QString GetSectionName() const override;
    // "User<n>": title and command joined with a comma by the line parser.
    bool LoadEntry(int number) override;
    void SaveEntry(int number) override;
    void ShowInDialog(IIniFields& fields) const override;
    bool ReadFromDialog(const IIniFields& fields) override;

    // A title "/s" (any case) stands for a separator.
    bool IsSeparator() const;

    // The command as a path, every macro expanded for the document.
    QString ExpandedCommand(const QString& documentPath) const;
    // The command line that follows "/c" (either case) and at least one
    // blank or tab at its start; null for a command that is a document.
    // An absolute path such as "/courses/a.html" is no command line.
    static QString CommandLineOf(const QString& command);

    // Runs the entry: a command line starts without waiting (its parts split
    // by the Windows rules, macros expanded in each); any other command is
    // expanded and opened as a document of the program by `openDocument`.
    // True when a process was created or a document opened; an empty
    // command opens nothing.
    using DocumentOpener = std::function<bool(const QString& path)>;
    bool Execute(const QString& documentPath, const DocumentOpener& openDocument) const;
};
