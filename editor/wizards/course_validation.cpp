/*
 * Turns what a person typed into a local course path and checks it either as an unpacked manifest
 * or as a ZIP-packed course, filling the new-course record from whatever loads. Every refusal
 * reaches the person through the caller's ask callback, as a WizardMessage built by message().
 * Writability is asked through the WritableCheck passed in, so the same checks run with
 * CanWritePath or with a test's own check. ValidateCourse picks the branch by file name:
 * "imsmanifest.xml" goes to validateManifest, a zip extension goes to validateZip. The remaining
 * functions check the destination folder, the course id and the package names, returning a bool
 * after asking or a message id (0 when accepted).
 */
#include "editor/wizards/course_validation.h"

#include "editor/course/new_course_record.h"
#include "editor/wizards/wizard_ids.h"
#include "framework/core/file_path.h"
#include "framework/core/system_utilities.h"
#include "model/course/manifest.h"
#include "model/course/zip_file_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

bool CanWritePath(const QString& path)
{
    return CanAccessFile(path, FileAccess::GenericWrite);
}

QString LocalCoursePath(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return text; // a plain path (a one-letter "scheme" is a drive letter)
    // Any other scheme, such as "http:", gives an empty result, which ValidateCourse reports as
    // IDS_ONLY_FILE_SYSTEM_COURSES.
    if (match.captured(1).compare(QLatin1StringView("file"), Qt::CaseInsensitive) != 0)
        return {};
    const QUrl url(text);
    // A "file:" text that QUrl rejects, or that is not a local file, is refused the same way as a
    // foreign scheme.
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
}

namespace {

// Buttons default to Ok; callers pass OkCancel or YesNo where the answer decides the outcome.
WizardMessage message(uint32_t id, const QStringList& insertions = {}, uint32_t buttons = WizardMessage::Ok)
{
    WizardMessage m;
    m.id = id;
    m.insertions = insertions;
    m.buttons = buttons;
    return m;
}

// The first "*.qadb" file (not a folder) directly in the folder, made
// relative to the course folder; empty when there is none.
QString firstDatabase(const QString& courseFolder, const QString& subfolder)
{
    const QDir dir(courseFolder + subfolder);
    // Only files are listed, so a folder named "x.qadb" is skipped, and the case-insensitive name
    // sort makes "first" the same on every platform.
    QStringList names = dir.entryList({QStringLiteral("*.qadb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        return {};
    QString path = dir.filePath(names.first());
    // A path that cannot be made relative to the course folder gives an empty result, as if no
    // database were there.
    if (!MakeRelativePath(path, courseFolder, 0, false))
        return {};
    return path;
}

bool validateManifest(const QString& path, CNewCourseRecord& record, const WizardAsk& ask,
                      const WritableCheck& canWrite)
{
    const QFileInfo info(path);
    // A missing path and a folder both fail isFile() and get IDS_COURSE_MANIFEST_MISSING with the
    // path inserted.
    if (!info.isFile()) {
        ask(message(IDS_COURSE_MANIFEST_MISSING, {path}));
        return false;
    }
    const QString folder = info.absolutePath();
    if (!canWrite(folder)) {
        // Only a Cancel answer goes on with an unwritable folder; Ok, or closing the message any
        // other way, keeps the page.
        if (ask(message(IDS_COURSE_FOLDER_NO_RIGHTS, {folder}, WizardMessage::OkCancel)) != WizardMessage::AnswerCancel)
            return false;
    } else if (!canWrite(info.absoluteFilePath())) {
        // A folder has no read-only attribute here; its writable folder with
        // a manifest that may not be written is the write-protected course.
        ask(message(IDS_COURSE_WRITE_PROTECTED));
        return false;
    }
    CManifest manifest;
    if (!manifest.Load(info.absoluteFilePath())) {
        WizardMessage m = message(IDS_CANNOT_OPEN_FILE);
        m.prefix = path + QStringLiteral(":\n\n");
        ask(m);
        return false;
    }
    record.m_courseFile = info.absoluteFilePath();
    // Cleared before Load, so a flag left from an earlier choice cannot survive a manifest without
    // project info.
    record.m_projectInfo.m_bLoaded = false;
    if (!record.m_projectInfo.Load(manifest)) {
        // Cleared again because a failed Load may have changed it; the fields after it are guesses
        // from the manifest itself.
        record.m_projectInfo.m_bLoaded = false;
        record.m_projectInfo.m_subfolder = manifest.GetFirstResourceFolder();
        record.m_projectInfo.m_duzedorivu = firstDatabase(manifest.GetCourseFolder(), record.m_projectInfo.m_subfolder);
        record.m_projectInfo.m_toolset = int32_t(manifest.GetCommonToolset(uint32_t(-1)));
    }
    return true;
}

bool validateZip(const QString& path, CNewCourseRecord& record, const WizardAsk& ask)
{
    // An ExistingCourse project type is refused before the archive is even opened.
    if (record.m_projectType == CNewCourseRecord::ExistingCourse) {
        ask(message(IDS_PACKED_COURSE_NOT_EDITABLE));
        return false;
    }
    CZipFileReader zip;
    if (!zip.Open(path)) {
        ask(message(IDS_INVALID_FILE_FORMAT));
        return false;
    }
    if (!zip.LocateFile(QStringLiteral("imsmanifest.xml"), true)) {
        ask(message(IDS_ZIP_WITHOUT_MANIFEST));
        return false;
    }
    // An empty optional means the entry was found but could not be read.
    const std::optional<QByteArray> bytes = zip.ReadCurrentFile();
    if (!bytes) {
        ask(message(IDS_INVALID_FILE_FORMAT));
        return false;
    }
    // The parser reads the declared encoding (or the byte-order mark); the
    // manifest goes through a file so it loads as any other.
    QTemporaryDir dir;
    CManifest manifest;
    const QString file = dir.filePath(QStringLiteral("imsmanifest.xml"));
    QFile out(file);
    // The chain stops at the first failure; the write must cover every byte, and the flush puts
    // them on disk before Load reads the file.
    const bool loaded = dir.isValid() && out.open(QIODevice::WriteOnly) && out.write(*bytes) == bytes->size()
                        && out.flush() && manifest.Load(file);
    // A manifest that loads but whose GetOrganization(-1) is null is still refused as having no
    // course structure.
    if (!loaded || manifest.GetOrganization(-1).isNull()) {
        ask(message(IDS_NO_COURSE_STRUCTURE));
        return false;
    }
    // The archive path itself becomes the course file, and the guessed fields are cleared so
    // values from an earlier choice do not carry over.
    record.m_courseFile = path;
    record.m_projectInfo.m_subfolder.clear();
    record.m_projectInfo.m_duzedorivu.clear();
    return true;
}

} // namespace

bool ValidateCourse(const QString& text, CNewCourseRecord& record, const WizardAsk& ask, const WritableCheck& canWrite)
{
    const QString path = LocalCoursePath(text);
    if (path.isEmpty()) {
        ask(message(IDS_ONLY_FILE_SYSTEM_COURSES, {text}));
        return false;
    }
    const CFilePath filePath(path);
    if (filePath.GetFileName().compare(QLatin1StringView("imsmanifest.xml"), Qt::CaseInsensitive) == 0)
        return validateManifest(path, record, ask, canWrite);
    // GetExtension's result is accepted with or without a leading dot, compared
    // case-insensitively.
    if (filePath.GetExtension().compare(QLatin1StringView("zip"), Qt::CaseInsensitive) == 0
        || filePath.GetExtension().compare(QLatin1StringView(".zip"), Qt::CaseInsensitive) == 0)
        return validateZip(path, record, ask);
    ask(message(IDS_INVALID_COURSE_FILE));
    return false;
}

bool ValidateDestinationFolder(const QString& folder, const WizardAsk& ask, const WritableCheck& canWrite)
{
    // A path made only of spaces counts as empty.
    if (folder.trimmed().isEmpty()) {
        ask(message(IDS_CHOOSE_DESTINATION));
        return false;
    }
    const QFileInfo info(folder);
    if (!info.isDir())
        return true; // made at Finish
    // Hidden and system entries count as content. A No answer keeps the page; Yes goes on into the
    // non-empty folder.
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        && ask(message(IDS_FOLDER_NOT_EMPTY, {}, WizardMessage::YesNo)) == WizardMessage::AnswerNo)
        return false;
    // As with the course folder, only Cancel goes on with an unwritable destination.
    if (!canWrite(info.absoluteFilePath())
        && ask(message(IDS_FOLDER_NOT_AUTHORIZED, {folder}, WizardMessage::OkCancel)) != WizardMessage::AnswerCancel)
        return false;
    return true;
}

uint32_t CheckCourseId(const QString& id, const CNewCourseRecord& record)
{
    // Returns 0 when the id is accepted; emptiness is checked before the in-use test.
    if (id.isEmpty())
        return IDS_ENTER_COURSE_ID;
    if (record.IsCourseIdInUse(id))
        return IDS_COURSE_ID_IN_USE;
    return 0;
}

QString InvalidNameCharacters()
{
    return QStringLiteral("*?[]|<>+=;,\"/\\");
}

// No trimming is done here, so callers trim first. Every character is checked, so "setup?.exe"
// gives IDS_INVALID_NAME_CHARACTERS.
uint32_t CheckPackageFileName(const QString& name, uint32_t emptyMessage)
{
    if (name.isEmpty())
        return emptyMessage;
    const QString invalid = InvalidNameCharacters();
    for (QChar c : name) {
        if (invalid.contains(c))
            return IDS_INVALID_NAME_CHARACTERS;
    }
    return 0;
}

// The folder is changed only on success: "D:/pkg" becomes "D:/pkg/", while "D:\pkg\" already ends
// in a separator and stays as it is.
uint32_t CheckPackageFolder(QString& folder)
{
    if (folder.isEmpty())
        return IDS_ENTER_FOLDER_NAME;
    if (!QFileInfo(folder).isDir())
        return IDS_FOLDER_DOES_NOT_EXIST;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return 0;
}
