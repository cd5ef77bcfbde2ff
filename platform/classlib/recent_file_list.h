#pragma once

// The recent-file list: the most recently used first, no duplicates, at most
// `size` entries, kept in the profile section "Recent File List" as "File1",
// "File2", ...

#include <QString>
#include <QStringList>

class CWinApp;

class CRecentFileList
{
public:
    static constexpr int kMaxSize = 16;

    // size is clamped to 0..kMaxSize.
    explicit CRecentFileList(int size);

    int GetSize() const { return m_size; }
    int count() const { return int(m_files.size()); }
    const QStringList& files() const { return m_files; }
    QString operator[](int index) const { return m_files.value(index); }

    // Moves or inserts the path at the front, dropping the oldest beyond the size.
    void Add(const QString& path);
    void Remove(int index);

    // Profile section and entry names.
    static QString Section();
    static QString Entry(int index);

    void ReadList(const CWinApp& app);
    // Writes every slot, clearing the unused ones.
    bool WriteList(CWinApp& app) const;

    // Menu text of an entry: "&1 name" with the file name; the full path
    // when two entries share a name.
    QString MenuText(int index) const;

private:
    int m_size;
    QStringList m_files;
};
