/*
 * Produces the package wizard's outputs. ArchivePath and WriteArchive hand the course to the
 * manifest's ZIP or cabinet writer. WriteSetupProgram writes a temporary cabinet, copies the
 * templates' Setup program, and stores the cabinet and the RegistrationBlock strings in that copy
 * in one commit. Afterwards the project info is saved into the manifest whether or not the
 * packaging succeeded.
 */
#include "editor/wizards/course_packaging.h"

#include "editor/wizards/wizard_ids.h"
#include "framework/core/file_path.h"
#include "framework/core/file_utilities.h"
#include "framework/core/mapped_file.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "platform/resources/resource_container_writer.h"
#include "platform/save/safe_save.h"

#include <QFile>
#include <QTemporaryFile>

namespace CoursePackage {

namespace {

const QString kSetupProgram = QStringLiteral("Setup");

// An empty folder stays empty, so the name is then used as a relative path; both slash kinds count
// as a separator.
QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// Copies the template program over the target, keeping the template's mode
// so the copy runs.
bool copyProgram(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    if (SafeSave::SaveBytes(target, bytes).failed())
        return false;
    // The whole program is read into memory and written in one save; permissions are copied last,
    // so the result is false if only they fail.
    return QFile::setPermissions(target, QFile::permissions(source));
}

} // namespace

QString ArchivePath(const QString& folder, const QString& name, int32_t format)
{
    CFilePath path(withTrailingSeparator(folder) + name);
    path.AddExtension(format == Cabinet ? QStringLiteral("cab") : QStringLiteral("zip"));
    return path.path();
}

bool WriteArchive(const CManifest& manifest, const QString& path, int32_t format)
{
    return format == Cabinet ? manifest.WriteCabinet(path) : manifest.WriteZip(path);
}

QByteArray RegistrationBlock(const CProjectInfo& info, const SetupRequest& request)
{
    return BuildStringTableBlock({info.m_title, withTrailingSeparator(request.targetFolder), request.courseId,
                                  request.category, QString::number(info.m_toolset), request.userGroup});
}

SetupResult WriteSetupProgram(CManifest& manifest, CProjectInfo& info, const SetupRequest& request,
                              CTemplates& templates)
{
    SetupResult result;
    const QString folder = withTrailingSeparator(request.folder);
    result.programPath = folder + request.programName;

    // Qt replaces the Xs to make a unique name in the setup folder; the file is also removed
    // explicitly at the end.
    QTemporaryFile cabinet(folder + QStringLiteral("CABXXXXXX"));
    cabinet.setAutoRemove(true);
    if (!cabinet.open()) {
        result.messageId = IDS_PACKAGE_TEMP_FAILED;
    } else {
        cabinet.close(); // the name stays taken until the object goes
        const QString cabinetPath = cabinet.fileName();
        if (!manifest.WriteCabinet(cabinetPath)) {
            result.messageId = IDS_PACKAGE_CABINET_FAILED;
        } else {
            const QString source = templates.FindFile(kSetupProgram);
            CMappedFile mapped;
            uchar* view = nullptr;
            // A missing template program and a failed copy both give the same message.
            if (source.isEmpty() || !copyProgram(source, result.programPath)) {
                result.messageId = IDS_PACKAGE_SETUP_MISSING;
            } else if (!mapped.Open(cabinetPath, CMappedFile::Read) || !(view = mapped.Map(0, 0))) {
                result.messageId = IDS_PACKAGE_OPEN_FAILED;
            } else {
                // The cabinet and the registration texts go into the program
                // in one save: it has both or, when that fails, neither.
                Resources::ResourceContainerWriter writer(result.programPath);
                // fromRawData wraps the mapped bytes without copying them, so the mapping has to
                // stay open until the commit below, which happens inside this block.
                writer.update(Resources::ResourceKey::named(kCabinetType, QStringLiteral("COURSE.CAB")),
                              QByteArray::fromRawData(reinterpret_cast<const char*>(view), mapped.GetViewSize()));
                writer.update(Resources::ResourceKey::numeric(kStringType, kRegistrationBlock),
                              RegistrationBlock(info, request));
                if (writer.commit().failed())
                    result.messageId = IDS_PACKAGE_ATTACH_FAILED;
            }
        }
    }

    // In every case the project info edited in the wizard goes back into the
    // manifest; the temporary cabinet goes with its object.
    const XmlElement root = manifest.SelectManifestElement();
    // The root's XML is captured before info.Save and compared afterwards, so manifestChanged is
    // true only when the text differs or there is no root element.
    const QString before = root.isNull() ? QString() : XmlGetXml(root);
    info.Save(manifest);
    result.manifestChanged = root.isNull() || XmlGetXml(root) != before;
    if (result.manifestChanged)
        manifest.SetModified(true);
    cabinet.remove();
    return result;
}

} // namespace CoursePackage
