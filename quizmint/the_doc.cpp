/*
 * Holds a project's pool list and exam settings, and reads or writes them as one archive. A new
 * document lists the loadable pools of the pool folder. Serialize handles the header, pools and
 * settings, then lets each view and the frame that act as exam sections add their own data, in
 * that order, which loading must follow.
 */
#include "quizmint/the_doc.h"

#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/view.h"
#include "quizmint/exam_section.h"
#include "quizmint/quizmint_ids.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// A field of the document template string (fields separated by line feeds).
QString templateField(int index, const QString& fallback)
{
    const QStringList fields = LoadResourceString(IDS_DOC_TEMPLATE).split(u'\n');
    // A missing or empty field gives the fallback.
    const QString field = index < fields.size() ? fields.at(index) : QString();
    return field.isEmpty() ? fallback : field;
}
} // namespace

CTheDoc::CTheDoc()
{
    m_settings.Reset();
}

CTheDoc::~CTheDoc() = default;

QString CTheDoc::FileFilter()
{
    return templateField(3, QStringLiteral("Quizmint projects (*.qmproj)"));
}

QStringList CTheDoc::ScanPoolFolder(const QString& folder)
{
    // An empty folder means the current directory.
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    QStringList names = dir.entryList({QStringLiteral("*.qadb")}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ignoringCase = a.compare(b, Qt::CaseInsensitive);
        // Ties are broken case-sensitively so the order is fixed: "a.qadb" and "A.qadb" are equal
        // ignoring case, then "A" comes first.
        return ignoringCase != 0 ? ignoringCase < 0 : a < b;
    });
    QStringList pools;
    for (const QString& name : names) {
        const QString path = QFileInfo(dir.filePath(name)).absoluteFilePath();
        CDatabaseQA pool;
        // Only files that load as a pool are kept, each as an absolute path.
        if (pool.Load(path))
            pools << path;
    }
    return pools;
}

bool CTheDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_pools = ScanPoolFolder(m_poolFolder ? m_poolFolder() : QString());
    return true;
}

void CTheDoc::DeleteContents()
{
    m_settings.Reset();
    m_pools.clear();
    ClearAllViews();
}

bool CTheDoc::Serialize(QIODevice& device, bool storing, QString* error)
{
    try {
        // Archive errors arrive as CArchiveException and come back as false, with the message in
        // error when it is given.
        CArchive ar(&device, storing ? CArchive::store : CArchive::load);
        Serialize(ar);
        return true;
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

void CTheDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteArchiveHeader(ar, kQuizmintFileType, 1);
    } else {
        ReadArchiveHeader(ar, kQuizmintFileType, 1, true);
        m_pools.clear();
    }
    SerializePools(ar, m_pools);
    m_settings.Serialize(ar);
    // Views go before the frame. A file is read back in the order it was written, so moving either
    // step would misread files stored before the change.
    for (CView* view : GetViews()) {
        if (auto* section = dynamic_cast<IExamSection*>(view))
            section->SerializeSection(ar);
    }
    if (CSingleDocTemplate* docTemplate = GetDocTemplate()) {
        if (auto* section = dynamic_cast<IExamSection*>(docTemplate->GetFrame()))
            section->SerializeSection(ar);
    }
}
