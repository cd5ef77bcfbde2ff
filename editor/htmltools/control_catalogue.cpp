/*
 * Builds the catalogue of insertable controls from the registry. Load scans the class keys under
 * CLSID and keeps those carrying the control category that have a name and an existing server
 * file. It splits them into shown and hidden lists by per-user DWORD flags. Customize rebuilds
 * both lists from ticks made against All(), and SaveShown writes the shown list back as the new
 * set of flags.
 */
#include "editor/htmltools/control_catalogue.h"

#include "framework/core/system_utilities.h"
#include "platform/registry/registry.h"


namespace {

using Registry::Hive;

const QString kClassesKey = QStringLiteral("CLSID");

QString catalogueClassKey(const QUuid& classId)
{
    return kClassesKey + u'\\' + CControlCatalogue::BracedId(classId);
}

// The class's server file when it exists; empty otherwise, and for a class
// with no server registered (the lookup then fails).
QString catalogueServerPath(const QUuid& classId)
{
    try {
        // A long thrown by the lookup becomes an empty path, which callers read as having no
        // usable server.
        return GetComServerPath(classId, true);
    } catch (long) {
        return {};
    }
}

bool catalogueIsControl(const QString& classKey)
{
    return Registry::keyExists(Hive::ClassesRoot, classKey + QStringLiteral("\\Implemented Categories\\") +
                                                      CControlCatalogue::BracedId(CControlCatalogue::ControlCategory));
}

} // namespace

const QString CControlCatalogue::ProfileSection = QStringLiteral("ActiveX Controls");
const QUuid CControlCatalogue::ControlCategory = QUuid(QStringLiteral("{40FC6ED4-2438-11CF-A3DB-080036F12502}"));

QString CControlCatalogue::BracedId(const QUuid& classId)
{
    return classId.toString(QUuid::WithBraces).toUpper();
}

QString CControlCatalogue::InsertMarkup(const QUuid& classId, int width, int height)
{
    return QStringLiteral("<p>\r\n<object classid=\"clsid:%1\" width=\"%2\" height=\"%3\"></object>\r\n</p>")
        .arg(classId.toString(QUuid::WithoutBraces).toUpper())
        .arg(width)
        .arg(height);
}

void CControlCatalogue::Load(const QString& profileKey)
{
    m_shown.clear();
    m_hidden.clear();
    for (const QString& subKey : Registry::subKeys(Hive::ClassesRoot, kClassesKey)) {
        const QUuid classId(subKey);
        // Subkeys that do not parse as a GUID give a null QUuid and are skipped.
        if (classId.isNull())
            continue;
        const QString classKey = kClassesKey + u'\\' + subKey;
        if (!catalogueIsControl(classKey))
            continue;
        // The empty value name reads the class key's default value, which becomes the display
        // name.
        const QString name = Registry::stringValue(Hive::ClassesRoot, classKey, QString());
        if (name.isEmpty())
            continue;
        const QString server = catalogueServerPath(classId);
        if (server.isEmpty())
            continue;
        // A class absent from the profile section counts as 0, so newly registered controls start
        // out hidden.
        const bool shown = Registry::dwordValue(Hive::CurrentUser, profileKey, BracedId(classId)).value_or(0) != 0;
        (shown ? m_shown : m_hidden).append({classId, name, server});
    }
}

void CControlCatalogue::Customize(const QList<bool>& ticked)
{
    const QList<ActiveXControlClass> all = All();
    m_shown.clear();
    m_hidden.clear();
    // Ticks beyond the list are ignored and missing ticks mean hidden. For example, three classes
    // with ticks {true} leave one class shown and two hidden.
    for (qsizetype i = 0; i < all.size(); ++i)
        (i < ticked.size() && ticked[i] ? m_shown : m_hidden).append(all[i]);
}

bool CControlCatalogue::SaveShown(const QString& profileKey) const
{
    // The section is deleted first so that classes no longer shown lose their flag; a section that
    // does not exist yet is not an error.
    const Registry::Status removed = Registry::deleteKey(Hive::CurrentUser, profileKey);
    if (removed != Registry::Status::Ok && removed != Registry::Status::NotFound)
        return false;
    for (const ActiveXControlClass& control : m_shown) {
        // The first failed write stops the loop and returns false.
        if (Registry::setValue(Hive::CurrentUser, profileKey, BracedId(control.classId), Registry::Value::fromDWord(1)) !=
            Registry::Status::Ok)
            return false;
    }
    return true;
}

bool CControlCatalogue::CanCreate(const QUuid& classId)
{
    const QString classKey = catalogueClassKey(classId);
    return Registry::keyExists(Hive::ClassesRoot, classKey) && !catalogueServerPath(classId).isEmpty();
}
