/*
 * Keeps recent paths newest first, each once, within a size clamped to 0..kMaxSize, and mirrors
 * them to numbered profile entries through the application's profile calls. ReadList and WriteList
 * turn list indices into "FileN" entry names, and MenuText builds the numbered menu label.
 */
#include "platform/classlib/recent_file_list.h"

#include "platform/classlib/win_app.h"

#include <QFileInfo>

#include <algorithm>

CRecentFileList::CRecentFileList(int size)
    : m_size(std::clamp(size, 0, kMaxSize))
{
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty() || m_size == 0)
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Paths are stored in absolute form, so removing a matching one before the prepend moves a
    // re-added file to the front instead of listing it twice.
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::Section()
{
    return QStringLiteral("Recent File List");
}

QString CRecentFileList::Entry(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

void CRecentFileList::ReadList(const CWinApp& app)
{
    m_files.clear();
    // Only the first m_size slots are read, and empty or repeated values are skipped, so the list
    // can come back shorter than the profile holds.
    for (int i = 0; i < m_size; ++i) {
        const QString path = app.GetProfileString(Section(), Entry(i));
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

bool CRecentFileList::WriteList(CWinApp& app) const
{
    bool ok = true;
    // All kMaxSize slots are visited so that entries left by a larger size or a removed file are
    // deleted; ok stays false after any failure, but later slots are still tried.
    for (int i = 0; i < kMaxSize; ++i) {
        if (i < m_files.size())
            ok = app.WriteProfileString(Section(), Entry(i), m_files.at(i)) && ok;
        else if (!app.GetProfileString(Section(), Entry(i)).isEmpty())
            ok = app.DeleteProfileValue(Section(), Entry(i)) && ok;
    }
    return ok;
}

QString CRecentFileList::MenuText(int index) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    const QString path = m_files.at(index);
    const QString name = QFileInfo(path).fileName();
    const bool shared = std::count_if(m_files.begin(), m_files.end(), [&](const QString& other) {
                            return QFileInfo(other).fileName() == name;
                        }) > 1;
    QString shown = shared ? path : name;
    // Ampersands are doubled so they show literally: index 0 with the name "A&B" gives "&1 A&&B".
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
