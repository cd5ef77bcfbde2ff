#pragma once

// The suite's file dialog. It asks through the message-box presenter (so
// tests answer it like a person), takes filters written the Windows way
// ("Pages|*.htm;*.html|All Files (*.*)|*.*||") or Qt's way, and returns any
// number of chosen files whole. Given a value name, it starts in the folder
// remembered under that name in the profile section "Directories" and, when
// asked after OK, remembers the chosen folder there again.

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

// OPENFILENAME flags the suite's code sets; the others are kept but mean nothing here.
inline constexpr uint32_t OFN_READONLY = 0x1;
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr uint32_t OFN_NODEREFERENCELINKS = 0x100000;

// A Windows filter ("Text|*.txt;*.log|All|*.*||") as a Qt filter
// ("Text (*.txt *.log);;All (*)"); "*.*" becomes "*", and a description's
// own trailing pattern list in parentheses is replaced by the patterns. A
// text without "|" is taken as a Qt filter already.
QString QtFileFilter(const QString& filter);

class CFECFileDialog
{
public:
    explicit CFECFileDialog(bool openFileDialog, const QString& defaultExt = {}, const QString& fileName = {},
                            uint32_t flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const QString& filter = {},
                            QWidget* parent = nullptr, const QString& valueName = {});

    // IDOK when the person chose, else IDCANCEL.
    int DoModal();

    bool IsOpenDialog() const { return m_open; }
    void SetOpenDialog(bool open) { m_open = open; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    const QString& GetFilter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }
    const QString& GetDefExt() const { return m_defaultExt; }
    void SetDefExt(const QString& extension) { m_defaultExt = extension; }
    const QString& GetInitialFileName() const { return m_fileName; }
    void SetInitialFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& GetInitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString& folder) { m_initialDir = folder; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    QWidget* GetParent() const { return m_parent; }
    void SetParent(QWidget* parent) { m_parent = parent; }
    const QString& GetValueName() const { return m_valueName; }
    void SetValueName(const QString& valueName) { m_valueName = valueName; }
    // The filter shown first and, after OK, the one in use; counted from 1.
    int GetFilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }

    // After OK: the first (or only) file chosen, all of them, and parts of the first.
    QString GetPathName() const { return m_chosen.value(0); }
    const QStringList& GetPathNames() const { return m_chosen; }
    QString GetFileName() const;
    QString GetFileExt() const;
    QString GetFileTitle() const;
    QString GetFolderPath() const;

    // Remembers the chosen folder under the value name; false before a
    // choice or without a value name.
    bool StoreFolder() const;

private:
    bool m_open;
    QString m_defaultExt;
    QString m_fileName;
    uint32_t m_flags;
    QString m_filter;
    QWidget* m_parent;
    QString m_valueName;
    QString m_initialDir;
    QString m_title;
    int m_filterIndex = 1;
    QStringList m_chosen;
};
