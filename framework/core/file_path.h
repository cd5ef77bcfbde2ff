#pragma once

// The suite's path object and the helpers that work on plain path texts.
//
// Paths use "/" between components. "\" is accepted wherever a path comes in
// (stored data written on Windows) and turned into "/". Windows paths read
// from stored data keep their meaning: "c:/data/x.txt" has the drive "c", and
// a path that begins with two separators ("//server/share/...") is a network
// (UNC) path, compared without regard to case.

#include <QString>

#include <cstdint>

class CFilePath
{
public:
    // Well-known paths of CFilePathOfKind.
    enum Kind : int {
        CurrentFolder = 0,  // with a trailing "/"
        WindowsFolder = 1,  // there is none here: empty
        SystemFolder = 2,   // there is none here: empty
        ProgramFolder = 3,  // folder of the program file, with a trailing "/"
        TempFolder = 4,     // with a trailing "/"
        ProgramFile = 5,    // the running program's file
        ConfigFile = 6,     // "<program>.config" beside the program file
        IniFile = 7,        // "<program>.ini" beside the program file
        NewTempFile = 8,    // a new, empty file "TMP<random>.tmp" in the temporary folder
    };

    CFilePath() = default;
    explicit CFilePath(const QString& path);
    static CFilePath CFilePathEmpty() { return CFilePath(); }
    // The well-known path of the kind; an unknown kind gives an empty path.
    static CFilePath CFilePathOfKind(int kind);

    const QString& path() const { return m_path; }
    bool isEmpty() const { return m_path.isEmpty(); }

    void Assign(const QString& path);
    // True when a file or folder of that path exists.
    bool Exists() const;

    // The parts of the path; each output may be null. drive without ":",
    // folder without its trailing "/" (unless the folder is the root "/"),
    // extension without ".".
    void Split(QString* drive, QString* folder, QString* title, QString* extension) const;
    // Drive (with ":") and folder; with the flag a "/" is appended to a
    // non-empty result. The folder of "/x.txt" is "/".
    QString GetFolder(bool withTrailingSeparator) const;
    QString GetFileTitle() const;
    QString GetExtension() const;
    // Title, plus "." and extension when there is one.
    QString GetFileName() const;

    // Rebuilds the path from its parts; an empty part is left out. A "/" is
    // put after a folder that lacks one, a "." before an extension that lacks one.
    void MakePath(const QString& drive, const QString& folder, const QString& title, const QString& extension);
    // Keeps file title and extension, puts them into the folder.
    void SetFolder(const QString& folder);
    // Keeps drive, folder and extension.
    void SetFileTitle(const QString& title);
    // Keeps drive and folder; the name (with its own extension, if any)
    // replaces title and extension.
    void SetFileName(const QString& name);
    // Replaces (or adds) the extension; a leading "." is optional, an empty
    // extension removes it.
    void SetExtension(const QString& extension);
    // Adds the extension unless the path already has it (compared without
    // regard to case); a different extension stays part of the title:
    // "a.txt" + "xml" gives "a.txt.xml".
    void AddExtension(const QString& extension);
    void SetToModuleFile();
    // Puts the sub-folder between the folder and the file name:
    // "/data/quiz.qadb" with "images" gives "/data/images/quiz.qadb". A
    // leading separator of the sub-folder is dropped; an empty one changes
    // nothing.
    void InsertSubfolder(const QString& subfolder);

    // Creates the folder the path names (with or without a trailing "/");
    // with recursive also its missing parents. True when the folder exists
    // afterwards. Never changes the current folder.
    bool CreateDirectories(bool recursive) const;
    // Gives the path a random file title of 8 hexadecimal digits (folder and
    // extension kept). With mustBeNew, titles that name an existing file are
    // tried again, up to tries times in all; false when every try was taken.
    bool MakeUniqueFileTitle(bool mustBeNew, int tries);
    // The path relative to the base folder, parent steps allowed; the path
    // unchanged when it cannot be made relative.
    QString GetRelativePath(const QString& baseFolder) const;
    // True when the folder named by the path holds no file; sub-folders do
    // not count, and a folder that cannot be listed holds none.
    bool IsFolderWithoutFiles() const;

    bool operator==(const CFilePath&) const = default;

private:
    QString m_path;
};

// Appends "/" unless the text ends in "/" or "\"; an empty text becomes "/".
void AppendBackslash(QString& text);
// Removes one trailing "/" or "\" from a text longer than one character.
void RemoveTrailingBackslash(QString& text);
// Removes one leading "/" or "\" from a text longer than one character.
void RemoveLeadingBackslash(QString& text);
// The first n characters of 20 random lowercase hexadecimal digits (from the
// system's cryptographic random source); empty for n <= 0.
QString MakeRandomName(int n);

// The source of the random numbers behind MakeRandomName (and so the names
// of new temporary files): SystemRandomNumber, the system's cryptographic
// generator. Tests put another in place to see the call and to choose the
// names; SetRandomNumberSource returns the source it replaces.
using RandomNumberSource = quint32 (*)();
quint32 SystemRandomNumber();
RandomNumberSource SetRandomNumberSource(RandomNumberSource source);
// Makes path relative to the base folder. A network path must lie below the
// base (compared without regard to case); any other path must share the
// base's root (the same drive, or both absolute, or both relative) and, unless
// allowParentSteps, must not need "../". On failure path keeps its text, and
// when messageId is not 0 that string is shown to the person. "/" separates
// the result's components.
bool MakeRelativePath(QString& path, const QString& baseFolder, uint32_t messageId, bool allowParentSteps);
