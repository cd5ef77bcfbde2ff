/*
 * Converts Windows-style filters and runs the file dialog through the message-box presenter.
 * DoModal packs the dialog's settings into a request, asks, and on OK keeps the chosen paths and
 * the filter index in use. The path accessors all work from the first chosen path, and StoreFolder
 * writes its folder back under the value name.
 */
#include "framework/widgets/fec_file_dialog.h"

#include "framework/widgets/remembered_folder.h"
#include "platform/classlib/message_box.h"

#include <QFileInfo>

#include <optional>

QString QtFileFilter(const QString& filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Reads description and pattern pairs, ignoring an odd last part. "Text|*.txt;*.log|All|*.*||"
    // splits into "Text", "*.txt;*.log", "All", "*.*", "", "", and the third pair's empty
    // description stops the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        if (description.isEmpty())
            break; // "||" ends the list
        QStringList patterns;
        for (const QString& raw : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            if (!pattern.isEmpty())
                patterns.append(pattern == u"*.*" ? QStringLiteral("*") : pattern);
        }
        // A description with no usable pattern still offers every file.
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        // "All Files (*.*)" becomes "All Files", then "All Files (*)". Because open must be above
        // 0, a description that is only "(...)" keeps its text.
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            if (open > 0)
                description = description.left(open).trimmed();
        }
        filters.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(u' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

CFECFileDialog::CFECFileDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName,
                               uint32_t flags, const QString& filter, QWidget* parent, const QString& valueName)
    : m_open(openFileDialog)
    , m_defaultExt(defaultExt)
    , m_fileName(fileName)
    , m_flags(flags)
    , m_filter(filter)
    , m_parent(parent)
    , m_valueName(valueName)
{
}

int CFECFileDialog::DoModal()
{
    m_chosen.clear();
    FileNameRequest request;
    request.open = m_open;
    request.title = m_title;
    request.fileName = m_fileName;
    request.filter = QtFileFilter(m_filter);
    // ".txt" and "txt" both give the suffix "txt".
    request.defaultSuffix = m_defaultExt.startsWith(u'.') ? m_defaultExt.mid(1) : m_defaultExt;
    request.startFolder = m_initialDir;
    // The 1-based index becomes 0-based; 0 or less gives the first filter.
    request.filterIndex = std::max(0, m_filterIndex - 1);
    // Multiple selection applies only to open dialogs.
    request.multiple = m_open && (m_flags & OFN_ALLOWMULTISELECT);
    request.resolveLinks = !(m_flags & OFN_NODEREFERENCELINKS);

    // The remembered folder counts only while the dialog asks.
    std::optional<CRememberedFolder> remembered;
    if (!m_valueName.isEmpty())
        remembered.emplace(m_valueName);
    FileNameAnswer answer;
    if (!MessageBoxPresenter::current().AskFileNames(m_parent, request, answer))
        return IDCANCEL;
    m_chosen = answer.files;
    // Back to counting from 1, matching GetFilterIndex.
    m_filterIndex = answer.filterIndex + 1;
    return IDOK;
}

QString CFECFileDialog::GetFileName() const
{
    return QFileInfo(GetPathName()).fileName();
}

QString CFECFileDialog::GetFileExt() const
{
    return QFileInfo(GetPathName()).suffix();
}

QString CFECFileDialog::GetFileTitle() const
{
    return QFileInfo(GetPathName()).completeBaseName();
}

QString CFECFileDialog::GetFolderPath() const
{
    // Empty before a choice; otherwise the absolute folder of the first chosen file.
    return m_chosen.isEmpty() ? QString() : QFileInfo(GetPathName()).absolutePath();
}

bool CFECFileDialog::StoreFolder() const
{
    if (m_valueName.isEmpty() || m_chosen.isEmpty())
        return false;
    // The result is whatever Store reports for the folder of the first chosen file.
    return CRememberedFolder(m_valueName).Store(GetFolderPath());
}
