#include "quizmint/core/exam_writer.h"

#include "framework/core/file_utilities.h"
#include "framework/core/user_message.h"
#include "framework/html/html_parser.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"
#include "platform/files/path_containment.h"
#include "quizmint/core/material_list.h"
#include "quizmint/core/quizmint_text.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <memory>
#include <stdexcept>

namespace {

const QString kDatabaseFile = QStringLiteral("dbCopy.qadb");
const QString kReportFile = QStringLiteral("Report.html");
const QString kManifestFile = QStringLiteral("imsmanifest.xml");
const QString kWelcomeFile = QStringLiteral("T0001.html");
const QString kFinalFile = QStringLiteral("T9000.html");
// The head of the printable page.
const QString kReportHead = QStringLiteral("@doc\r\n@qaPageStartPrint Exam\r\n");
// The project of "Templates.xml" whose resources every exam folder gets.
const QString kExamProject = QStringLiteral("QM");

void showNotSaved(const QString& path)
{
    ShowUserMessage(QuizmintText(IDS_FILE_NOT_SAVED, QStringLiteral("The file \n\n%1\n\ncannot be saved.")).arg(path));
}

// The toolset of a page: the "toolset" of its "metadata", -1 without one.
int32_t pageToolset(const XmlNode& page)
{
    const XmlNode metadata = XmlSelectSingleNode(page, QStringLiteral("metadata"));
    if (metadata.isNull() || XmlGetAttribute(metadata, QStringLiteral("toolset")).isEmpty())
        return -1;
    return int32_t(XmlGetAttributeUInt(metadata, QStringLiteral("toolset"), uint32_t(-1)));
}

// The outermost folder of the path that does not exist yet: the one that
// making the path creates first. Empty when the path exists.
QString FirstMissingFolder(const QString& path)
{
    QString missing;
    for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo::exists(folder);) {
        missing = folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

// Thrown where the writer stops after its message was shown.
struct Stop
{
};

} // namespace

// One run of the writer: the exam database being filled, the pool of the
// current row, the material table and the files left out.
class CExamWriter::Run
{
public:
    Run(CExamWriter& writer, CExamSettings& settings, bool printable)
        : m_writer(writer), m_settings(settings), m_printable(printable)
    {
    }

    ExamWriteResult Write(const std::vector<CExamRow>& rows);

private:
    void progress() const
    {
        if (m_writer.m_progress)
            m_writer.m_progress();
    }
    void addRow(const CExamRow& row, size_t index);
    void listResources(const XmlNode& question);
    void listPageFiles(const XmlNode& page);
    void copyResources();
    void copyPageFiles();
    void abandonFolder();
    void leaveOut(const QString& file)
    {
        if (!m_leftOut.contains(file))
            m_leftOut.append(file);
    }
    void writePage(const QString& fileName, const QString& source);
    void writeExamPages(CManifest& manifest, int32_t pageCount);
    QString welcomeSource(const QString& material) const;
    QString finalSource() const;
    QString reportSource(const QString& material, const XmlNodeList& pages) const;

    CExamWriter& m_writer;
    CExamSettings& m_settings;
    const bool m_printable;
    QString m_folder;
    CDatabaseQA m_exam;
    std::unique_ptr<CDatabaseQA> m_pool;
    CMaterialList m_material;
    QStringList m_leftOut;
    // The resource files of the questions, each from its own pool's folder,
    // copied once the whole exam has been put together.
    std::vector<std::pair<QString, QString>> m_resources;
    // The local files the pages of the questions refer to (pictures in a
    // question's text, its puzzle or its hot image), each once, from the
    // folder of the question's pool, and those of them that exist nowhere.
    std::vector<std::pair<QString, QString>> m_pageFiles;
    QSet<QString> m_pageFilesSeen;
    QStringList m_missing;
    // The first folder of the exam's path that this run made; removed again
    // when the run stops, so that an exam that could not be written leaves
    // no folder behind. Empty when the folder was there before.
    QString m_madeFolder;
};

ExamWriteResult CExamWriter::Run::Write(const std::vector<CExamRow>& rows)
{
    ExamWriteResult result;
    try {
        progress();
        // The printable variant has a folder of its own.
        QString& setting = m_printable ? m_settings.printFolder : m_settings.folder;
        QString folder = setting;
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        setting = folder;
        m_folder = QDir::fromNativeSeparators(folder);
        if (m_folder.isEmpty()) {
            showNotSaved(folder);
            return result;
        }
        if (!m_exam.CreateEmptyDatabase())
            throw Stop();

        // The exam is put together in memory first, so that a row that
        // cannot be written stops the export before anything is written.
        for (size_t i = 0; i < rows.size(); ++i)
            addRow(rows[i], i);
        const QString material = m_material.GetSource();
        m_exam.RenewIdentifiers();

        m_madeFolder = FirstMissingFolder(m_folder);
        if (!CreateDirectoryPath(m_folder)) {
            showNotSaved(folder);
            throw Stop();
        }
        copyResources();

        CTemplates templates;
        if (!templates.Load())
            leaveOut(QStringLiteral("Templates.xml"));
        templates.CopyProjectResources(kExamProject, m_folder, true);
        for (const QString& failed : templates.FailedCopies())
            leaveOut(failed);
        copyPageFiles();
        progress();

        const QString databasePath = m_folder + kDatabaseFile;
        if (!m_exam.Save(databasePath)) {
            showNotSaved(databasePath);
            throw Stop();
        }

        CManifest manifest;
        if (!manifest.CreateNew())
            throw std::runtime_error("the built-in manifest does not load");
        const XmlNodeList pages = XmlSelectNodes(m_exam.document, QStringLiteral("/questestinterop/item"));
        if (!m_printable) {
            writePage(kWelcomeFile, welcomeSource(material));
            manifest.AppendItem(QStringLiteral("Welcome"), kWelcomeFile, -1, -1);
            for (int32_t i = 0; i < XmlGetLength(pages); ++i) {
                const XmlNode page = XmlGetItem(pages, i);
                const QString file = QStringLiteral("T%1.html").arg(10 + i, 4, 10, QChar(u'0'));
                writePage(file, m_exam.GetExamPageSource(page, false));
                manifest.AppendItem(QStringLiteral("Page %1").arg(i + 1), file, -1, pageToolset(page));
            }
            writePage(kFinalFile, finalSource());
            manifest.AppendItem(QStringLiteral("Finished"), kFinalFile, -1, -1);

            CProjectInfo info;
            info.Load(manifest);
            info.m_title = m_settings.label;
            info.m_duzedorivu = kDatabaseFile;
            info.m_bExam = true;
            info.m_pages = uint32_t(XmlGetLength(pages));
            info.m_duration = m_settings.duration;
            info.m_bShuffle = m_settings.shuffle;
            info.Save(manifest);
        }
        writePage(kReportFile, reportSource(material, pages));
        manifest.CreatePrintableVersion(kReportFile);
        if (m_printable)
            manifest.SetDefaultOrganization(1);
        const QString manifestPath = m_folder + kManifestFile;
        if (!manifest.Save(manifestPath)) {
            showNotSaved(manifestPath);
            throw Stop();
        }
    } catch (const Stop&) {
        abandonFolder();
        return result;
    } catch (const std::invalid_argument&) {
        ShowUserMessage(QuizmintText(IDS_INVALID_ARGUMENT, QStringLiteral("An invalid argument was encountered.")));
        abandonFolder();
        return result;
    } catch (const std::exception& error) {
        ShowUserMessage(QString::fromUtf8(error.what()));
        abandonFolder();
        return result;
    }

    QStringList closing;
    if (!m_leftOut.isEmpty()) {
        closing << QuizmintText(IDS_FILES_NOT_COPIED,
                                QStringLiteral("These files could not be copied into the exam folder:\n\n%1"))
                       .arg(m_leftOut.join(u'\n'));
    }
    if (!m_missing.isEmpty()) {
        closing << QuizmintText(IDS_FILES_MISSING,
                                QStringLiteral("The questions show these files, which do not exist; the exam "
                                               "was written without them:\n\n%1"))
                       .arg(m_missing.join(u'\n'));
    }
    if (!closing.isEmpty())
        ShowUserMessage(closing.join(QStringLiteral("\n\n")));
    result.outcome = closing.isEmpty() ? ExamWriteOutcome::Written : ExamWriteOutcome::WrittenWithFilesLeftOut;
    result.filesLeftOut = m_leftOut;
    result.filesMissing = m_missing;
    return result;
}

void CExamWriter::Run::addRow(const CExamRow& row, size_t index)
{
    // The pool is loaded afresh only when the row's pool differs from the
    // previous row's; its global feedback joins the exam's then.
    if (!m_pool || m_pool->path != row.poolPath) {
        m_pool = std::make_unique<CDatabaseQA>();
        if (!m_pool->Load(row.poolPath)) {
            m_pool.reset();
            throw Stop(); // the loader told the person
        }
        m_exam.MergeGlobalFeedback(*m_pool);
    }
    const XmlElement root = m_exam.GetRoot();
    XmlNode container = root;
    if (row.idents.size() >= 2)
        container = XmlAppendChild(root, m_exam.NewItemElement(0, row.title));

    XmlNode page;
    for (qsizetype i = 0; i < row.idents.size(); ++i) {
        const XmlNode question = m_pool->SelectItem(row.idents[i]);
        if (question.isNull()) {
            ShowUserMessage(QuizmintText(IDS_ROW_QUESTION_MISSING,
                                         QStringLiteral("The exam cannot be written: row %1, \"%2\", names the "
                                                        "question %3, which is no longer in its pool\n\n%4"))
                                .arg(QString::number(index + 1), row.title, row.idents[i],
                                     QDir::toNativeSeparators(row.poolPath)));
            throw Stop();
        }
        // A copy, so that the same question can serve two rows of one pool.
        const XmlNode copy = XmlAppendChild(container, XmlImportNode(m_exam.document, question, true));
        if (i == 0) {
            page = container == root ? copy : container;
            if (!row.pageScript.isEmpty()) {
                QString script = row.pageScript;
                script.remove(u'\r');
                XmlSetText(XmlAppendNewElement(page, QStringLiteral("userscript")), script);
            }
            if (row.newPage)
                XmlSetAttribute(page, QStringLiteral("newpage"), QStringLiteral("1"));
        }
        listResources(copy);
        m_material.Collect(XmlSelectSingleNode(copy, QStringLiteral("material")));
        progress();
    }
    if (!page.isNull())
        listPageFiles(page);
}

void CExamWriter::Run::listResources(const XmlNode& question)
{
    // Only the question's own list, from its own pool's folder.
    const QString poolFolder = QDir::fromNativeSeparators(m_pool->GetFolder());
    const XmlNodeList files = XmlSelectNodes(question, QStringLiteral("resources/item"));
    for (int32_t i = 0; i < XmlGetLength(files); ++i) {
        const QString text = XmlGetText(XmlGetItem(files, i));
        if (!text.trimmed().isEmpty()) // else it names no file
            m_resources.emplace_back(poolFolder, text);
    }
}

void CExamWriter::Run::listPageFiles(const XmlNode& page)
{
    // The page as the person will see it, on screen and printed, read by the
    // dependency parser as a course's pages are when the course is packed.
    const QString poolFolder = QDir::fromNativeSeparators(m_pool->GetFolder());
    // The printed page is a part of the printable page, which gives its head.
    QStringList sources{kReportHead + m_exam.GetExamPageSource(page, true)};
    if (!m_printable)
        sources << m_exam.GetExamPageSource(page, false);
    for (const QString& source : sources) {
        CHtmlDependencyParser parser;
        parser.Document() = HtmlDocument::fromText(m_writer.m_formatter.FormatPage(source));
        QStringList files;
        parser.CollectFiles(files, false);
        for (const QString& unreachable : parser.SkippedReferences())
            leaveOut(unreachable);
        for (QString file : files) {
            file.replace(u'\\', u'/');
            const QString key = poolFolder + u'\n' + file;
            if (m_pageFilesSeen.contains(key))
                continue;
            m_pageFilesSeen.insert(key);
            m_pageFiles.emplace_back(poolFolder, file);
        }
    }
}

void CExamWriter::Run::copyPageFiles()
{
    // After the exam's own files: a page may name one of those.
    for (const auto& [poolFolder, file] : m_pageFiles) {
        const ContainedCopy copied = CopyContainedFile(poolFolder, file, m_folder, true);
        if (copied == ContainedCopy::Copied)
            continue;
        if (copied == ContainedCopy::Refused || QFileInfo::exists(ResolvePathIgnoringCase(poolFolder + file)))
            leaveOut(file);
        else if (!QFileInfo::exists(ResolvePathIgnoringCase(m_folder + file)) && !m_missing.contains(file))
            m_missing.append(file);
        progress();
    }
}

void CExamWriter::Run::copyResources()
{
    for (const auto& [poolFolder, text] : m_resources) {
        if (CopyContainedFile(poolFolder, text, m_folder, true) != ContainedCopy::Copied)
            leaveOut(text);
        progress();
    }
}

void CExamWriter::Run::abandonFolder()
{
    if (!m_madeFolder.isEmpty())
        QDir(m_madeFolder).removeRecursively();
}

void CExamWriter::Run::writePage(const QString& fileName, const QString& source)
{
    m_writer.m_sources.emplace_back(fileName, source);
    const QString path = m_folder + fileName;
    if (!m_writer.m_formatter.FormatToFile(source, path)) {
        showNotSaved(path);
        throw Stop();
    }
    progress();
}

QString CExamWriter::Run::welcomeSource(const QString& material) const
{
    QString source = QStringLiteral("@doc\r\n@qaPageStart T0001\r\n");
    source += QStringLiteral("@qaExamWelcome\r\n%1|%2\r\n").arg(m_settings.label, QString::number(m_settings.duration / 60));
    if (!material.isEmpty())
        source += QStringLiteral("\r\n") + material;
    source += QStringLiteral("@qaexamfooter\r\n");
    return source;
}

QString CExamWriter::Run::finalSource() const
{
    if (m_settings.showResult)
        return QStringLiteral("@doc\r\n@qaPageExamDone T9000\r\n@qaExamDoneRes\r\n%1\r\n").arg(m_settings.label);
    return QStringLiteral("@doc\r\n@qaPageStart T9000\r\n@qaExamDone\r\n%1\r\n").arg(m_settings.label);
}

QString CExamWriter::Run::reportSource(const QString& material, const XmlNodeList& pages) const
{
    QString source = kReportHead;
    source += QStringLiteral("@qaExamWelcomePrint\r\n%1|%2\r\n").arg(m_settings.label, QString::number(m_settings.duration / 60));
    if (!material.isEmpty())
        source += QStringLiteral("\r\n") + material;
    for (int32_t i = 0; i < XmlGetLength(pages); ++i) {
        const XmlNode page = XmlGetItem(pages, i);
        if (i == 0 || XmlGetAttributeBool(page, QStringLiteral("newpage"), false))
            source += QStringLiteral("@pagebreak\r\n");
        source += m_exam.GetExamPageSource(page, true);
    }
    return source;
}

CExamWriter::CExamWriter(CFormatterQA& formatter) : m_formatter(formatter)
{
}

ExamWriteResult CExamWriter::Write(const std::vector<CExamRow>& rows, CExamSettings& settings, bool printable)
{
    m_sources.clear();
    Run run(*this, settings, printable);
    return run.Write(rows);
}
