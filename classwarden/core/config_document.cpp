/*
 * Implements the configuration document's file handling and list operations, with every message,
 * reload and flag going through the virtual hooks. LoadConfig checks whether the file can be
 * written, parses the XML and refuses a root other than Config. It then reads the root attributes
 * and asks the settings back end created from them to fill the four lists. SaveConfig writes the
 * attributes and, for lists kept in the file, the lists back into the same XML document, then
 * hands serialising to CConfigFileSync, which checks for a changed file and locks it. ReadUserFile
 * opens a learner's file while a NotingHost temporarily replaces the program's user-data host.
 */
#include "classwarden/core/config_document.h"

#include "classwarden/core/classwarden_ids.h"
#include "framework/core/file_exception.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/com_exception.h"
#include "framework/xml/xml_exchange.h"
#include "model/config/tessaly_settings.h"
#include "platform/resources/message_text.h"
#include "platform/resources/resource_lookup.h"
#include "userdata/user_data_host.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_file_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <exception>

using namespace Classwarden;

namespace {

// Users of a deleted group are moved to this group name when the person answers No to message 209.
const QString kAllGroups = QStringLiteral("ALL");

// Stands in for the program's user-data host while a report reads a
// learner's file: the store's messages and questions (meant for the learner
// at work, one of them offering to end the program) are noted and answered
// No; the caller tells the administrator once.
class NotingHost final : public IUserDataHost
{
public:
    // Installs itself as the current host and keeps the one it replaced, which the destructor puts
    // back, so the replacement lasts exactly as long as the object's scope.
    NotingHost() : m_previous(IUserDataHost::setCurrent(this)) {}
    ~NotingHost() override { IUserDataHost::setCurrent(m_previous); }
    NotingHost(const NotingHost&) = delete;
    NotingHost& operator=(const NotingHost&) = delete;

    // Records that the store asked anything, which ReadUserFile counts as a failure, and answers
    // Ok only to a plain Ok question; every other question gets No, so an offer to end the program
    // is declined.
    UserDataAnswer Ask(uint32_t, const QString&, UserDataQuestion kind) override
    {
        asked = true;
        return kind == UserDataQuestion::Ok ? UserDataAnswer::Ok : UserDataAnswer::No;
    }
    // No log-in dialog is shown while a report reads a file; the log-in is refused.
    bool RunLogInDialog(QString&, QString&) override { return false; }
    // Reads the same settings key as the replaced host, so the store looks in the program's
    // settings; empty when no host was installed before.
    QString SettingsKey() const override { return m_previous ? m_previous->SettingsKey() : QString(); }
    void RequestClose() override {}

    bool asked = false;

private:
    IUserDataHost* m_previous;
};

// Adds the list element under the root when entries need it and it is missing.
void ensureListElement(const XmlDocument& document, const QString& name, bool needed)
{
    // Changes nothing when no entry needs the element, the document has no Config root or the
    // element exists; e.g. a root without Groups and two groups in memory gets an empty Groups
    // element appended.
    const XmlNode root = XmlSelectSingleNode(document, QStringLiteral("/Config"));
    if (!needed || root.isNull() || !XmlSelectSingleNode(root, name).isNull())
        return;
    XmlAppendChild(root, XmlCreateElement(document, name));
}

// The English texts the resources replace.
QString fallbackText(uint32_t id)
{
    // Used only when the resources give an empty text; ids without an English text here give an
    // empty string.
    switch (id) {
    case IDS_GROUP_EXISTS: return QStringLiteral("A group with this name already exists.");
    case IDS_GROUP_HAS_MEMBERS:
        return QStringLiteral("At least one user is a member of this group.\n\nShould all users registered in this "
                              "group be deleted as well?");
    case IDS_CONTENT_EXISTS: return QStringLiteral("A course with this name already exists.");
    case IDS_CONTENT_REGISTERED:
        return QStringLiteral("This course is registered for at least one user.\n\nDelete it anyway?");
    case IDS_USER_EXISTS: return QStringLiteral("%1\n\nA user with this login name already exists.");
    case IDS_NAME_EMPTY: return QStringLiteral("The new name cannot be empty.");
    case IDS_LOAD_ERROR: return QStringLiteral("Error loading configuration file:\n\n'%1'\n\n(%2)");
    case IDS_SAVE_ERROR: return QStringLiteral("Error saving configuration file:\n\n'%1'\n\n(%2)");
    case IDS_CONFIG_CHANGED:
        return QStringLiteral("The configuration file %1 was changed by another program after it was loaded.\n\n"
                              "Overwrite those changes?");
    case IDS_LISTS_IN_DATABASE:
        return QStringLiteral("The lists of this configuration are kept in the database %1 and are shown read-only.");
    case IDS_CSV_REFUSED: return QStringLiteral("%1 was not imported: no user of it was taken.\n\n%2");
    case IDS_CSV_QUOTE_NOT_CLOSED: return QStringLiteral("Line %1: a quoted text is not closed.");
    case IDS_CSV_LOGIN_TAKEN: return QStringLiteral("Line %1: a user with the login name %2 exists already.");
    case IDS_CSV_LOGIN_TOO_LONG: return QStringLiteral("Line %1: the login name is too long for the name of a user file.");
    case IDS_CSV_MORE_LINES: return QStringLiteral("... and %1 more lines.");
    case IDS_NOT_A_CONFIGURATION: return QStringLiteral("%1 is not a configuration.");
    default: return {};
    }
}

QString exceptionText(const std::exception& e)
{
    // An exception with an empty what() still gives the error messages a reason to show.
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

// The framework's cause for a file that cannot be opened for writing.
CFileException::Cause openFailureCause(const QString& path, const QFile& file)
{
    // The missing file is checked first because LoadConfig treats fileNotFound specially: it
    // clears the path instead of loading read-only.
    if (!QFileInfo::exists(path))
        return CFileException::fileNotFound;
    switch (file.error()) {
    case QFileDevice::PermissionsError: return CFileException::accessDenied;
    case QFileDevice::OpenError: return CFileException::accessDenied;
    default: return CFileException::genericException;
    }
}

bool openForReadWrite(const QString& path, CFileException& error)
{
    QFile file(path);
    // ExistingOnly keeps the check from creating the file; the QFile is closed again when it goes
    // out of scope.
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return true;
    error = CFileException(openFailureCause(path, file), path);
    return false;
}

} // namespace

CConfigDocument::CConfigDocument() = default;
CConfigDocument::~CConfigDocument() = default;

QString CConfigDocument::LoadMessage(uint32_t stringId, const QStringList& insertions)
{
    // The resource text wins; an empty or missing one falls back to the built-in English, and then
    // %1, %2… are filled from insertions.
    QString text = Resources::ResourceLookup::current().string(stringId).value_or(QString());
    if (text.isEmpty())
        text = fallbackText(stringId);
    return Resources::FillInsertions(text, insertions);
}

CConfigDocument::Answer CConfigDocument::Message(uint32_t stringId, const QStringList& insertions, Buttons buttons)
{
    ShowUserMessage(LoadMessage(stringId, insertions));
    // Without a window the answer is never Yes: a registered course is kept, a changed file is not
    // overwritten, and a group's members are moved to ALL.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

void CConfigDocument::MessageText(const QString& text)
{
    ShowUserMessage(text);
}

void CConfigDocument::ReportFileError(const CFileException& error)
{
    ReportFileException(error);
}

// ---------------------------------------------------------------- load and save

void CConfigDocument::ClearLists()
{
    m_groups.DeleteAll();
    m_users.DeleteAll();
    m_courses.DeleteAll();
    m_exams.DeleteAll();
    if (m_settings) {
        m_settings->Close();
        m_settings.reset();
    }
}

void CConfigDocument::NewConfig()
{
    // Dropping the lists first also closes the previous settings back end; the path stays empty,
    // and m_bUntitled makes HasConfig true anyway.
    ClearLists();
    m_strConfigPath.clear();
    m_xml = XmlDocument();
    XmlLoadText(m_xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                      "<Config Version=\"101\" database=\"0\">\n"
                                      "  <Connections/>\n  <Courses/>\n  <Tests/>\n  <Users/>\n  <Groups/>\n"
                                      "</Config>\n"));
    m_config.m_strPath.clear();
    m_config.m_doc = m_xml;
    // The root attributes of the skeleton are exchanged into m_config, so its fields match the
    // fresh document.
    CXmlExchange exchange(XmlGetDocumentElement(m_xml), false);
    m_config.ExchangeAttributes(exchange);
    m_bWritable = true;
    m_bUntitled = true;
    EnableNavigation(true);
}

bool CConfigDocument::LoadConfig()
{
    // Cleared first so a loaded or failed file is never taken for an untitled one, and the next
    // save does not call Remember on it.
    m_bUntitled = false;
    if (m_strConfigPath.isEmpty())
        return false;
    const QString path = m_strConfigPath;
    try {
        CFileException error;
        // A test hook, when set, replaces the open check; a failure that gives no cause is
        // reported as access denied.
        m_bWritable = m_writableCheck ? m_writableCheck(path, error) : openForReadWrite(path, error);
        if (!m_bWritable) {
            if (error.m_cause == CFileException::none)
                error = CFileException(CFileException::accessDenied, path);
            ReportFileError(error);
            // Only a missing file ends the load; any other failure to open for writing is reported
            // and the file is then loaded read-only.
            if (error.m_cause == CFileException::fileNotFound) {
                m_strConfigPath.clear();
                ClearLists();
                EnableNavigation(false);
                return false;
            }
        }

        // The previous lists and back end go before parsing, so a failure below leaves the lists
        // empty.
        ClearLists();
        m_file.SetPath(path);
        // The file is remembered as loaded before parsing, for the conflict check the save runs
        // later.
        m_file.Remember();
        // An unparsable file shows the parser's position and reason and drops the XML; this path
        // keeps m_strConfigPath.
        if (!LoadConfigDocument(m_xml, path)) {
            MessageText(XmlGetParseErrorText(m_xml, IDS_CONFIG_PARSE_ERROR));
            m_xml = XmlDocument();
            return false;
        }

        // Well-formed XML of another kind (a question database, a manifest)
        // is refused here, before it could be taken for an empty configuration.
        const XmlNode root = XmlSelectSingleNode(m_xml, QStringLiteral("Config"));
        if (root.isNull()) {
            Message(IDS_NOT_A_CONFIGURATION, {path});
            m_xml = XmlDocument();
            return false;
        }
        m_config.m_strPath = path;
        m_config.m_doc = m_xml;
        {
            CXmlExchange exchange(root, false);
            m_config.ExchangeAttributes(exchange);
            // The back end is created from the attributes just read; when none is created, the
            // load still succeeds with empty lists.
            m_settings = m_config.CreateSettings();
            if (m_settings) {
                m_settings->GetGroups(m_groups);
                m_settings->GetUsers(m_users, false);
                m_settings->GetGroupCourses(m_courses);
                m_settings->GetGroupExams(m_exams);
            }
        }
        EnableNavigation(!m_strConfigPath.isEmpty());
        return true;
    } catch (const std::exception& e) {
        // Any exception leaves no path and empty lists, keeping the rule that lists are empty
        // without a path.
        Message(IDS_LOAD_ERROR, {path, exceptionText(e)});
    } catch (...) {
        Message(IDS_LOAD_ERROR, {path, QStringLiteral("Unknown error")});
    }
    m_strConfigPath.clear();
    ClearLists();
    return false;
}

bool CConfigDocument::SaveConfig()
{
    // Nothing to write counts as success: an untitled configuration before a path was chosen, or
    // no XML document.
    if (m_strConfigPath.isEmpty() || m_xml.isNull())
        return true;
    try {
        return saveXml();
    } catch (const std::exception& e) {
        Message(IDS_SAVE_ERROR, {m_strConfigPath, exceptionText(e)});
    } catch (...) {
        Message(IDS_SAVE_ERROR, {m_strConfigPath, QStringLiteral("Unknown error")});
    }
    return false;
}

bool CConfigDocument::saveXml()
{
    // The root attributes are written even when the lists are not.
    m_config.SaveAttributes(m_xml);
    // Lists read from the database are not written into the file, so the
    // file's own lists are never replaced by copies of the database's.
    if (!AreListsInDatabase() && m_config.m_nDatabase != 3) {
        // The group and user writers need their list element; a file written
        // by hand may lack it, and the entries would be lost without a word.
        ensureListElement(m_xml, QStringLiteral("Groups"), m_groups.GetSize() > 0);
        ensureListElement(m_xml, QStringLiteral("Users"), m_users.GetSize() > 0);
        m_groups.SaveXml(m_xml);
        m_users.SaveXml(m_config);
        m_courses.SaveXml(m_xml);
        m_exams.SaveXml(m_xml);
    }

    // Set on every save, as the path may differ from the loaded one.
    m_file.SetPath(m_strConfigPath);
    // A new configuration goes where the person chose; the file dialog asked
    // before an existing file there is replaced.
    if (m_bUntitled)
        m_file.Remember();
    // The first callback decides a conflict with message 231; the second serialises the XML, and
    // nullopt tells the sync object that serialising failed.
    const CConfigFileSync::Result result = m_file.Save(
        [this] { return Message(IDS_CONFIG_CHANGED, {m_strConfigPath}, Buttons::YesNo) == Answer::Yes; },
        [this]() -> std::optional<QByteArray> {
            QByteArray bytes;
            if (XmlHr::Failed(m_xml.serialize(&bytes)))
                return std::nullopt;
            return bytes;
        });
    // Only Saved ends the untitled state; a Conflict means the person declined, so it returns
    // false without a further message.
    switch (result) {
    case CConfigFileSync::Result::Saved:
        m_bUntitled = false;
        return true;
    case CConfigFileSync::Result::Conflict:
        return false;
    case CConfigFileSync::Result::LockFailed:
    case CConfigFileSync::Result::WriteFailed:
        break;
    }
    // Lock and write failures report the sync object's last error, or a generic reason when it has
    // none.
    QString reason = m_file.GetLastError().text();
    if (reason.isEmpty())
        reason = QStringLiteral("Unknown error");
    Message(IDS_SAVE_ERROR, {m_strConfigPath, reason});
    return false;
}

// ---------------------------------------------------------------- configuration

XmlElement CConfigDocument::GetConfigElement() const
{
    // With no XML loaded the element is null rather than a lookup on an empty document.
    if (m_xml.isNull())
        return {};
    return XmlSelectSingleNode(m_xml, QStringLiteral("Config"));
}

void CConfigDocument::GetConnections(std::vector<CConnection>& connections) const
{
    m_config.GetConnections(connections);
}

void CConfigDocument::SetConnections(const std::vector<CConnection>& connections, qsizetype selected)
{
    // Changing connections counts as a change to save.
    m_config.SetConnections(connections, selected);
    SetListsModified();
}

bool CConfigDocument::AreListsInDatabase() const
{
    // Lists come from the database only with a loaded path, the SQL database mode, a selected
    // connection, and that connection not marked as holding user data only.
    if (m_strConfigPath.isEmpty() || m_config.m_nDatabase != CTessalyConfig::DatabaseSql)
        return false;
    CConnection connection;
    return m_config.GetSelectedConnection(connection) && !connection.m_bUserData;
}

QString CConfigDocument::GetListsConnectionName() const
{
    if (!AreListsInDatabase())
        return {};
    CConnection connection;
    m_config.GetSelectedConnection(connection);
    return connection.m_strName;
}

// ---------------------------------------------------------------- additions

qsizetype CConfigDocument::AddGroup(const QString& name)
{
    // The array returns a negative index for a name that is taken; nothing is marked modified
    // then.
    const qsizetype index = m_groups.AddGroup(name);
    if (index < 0) {
        Message(IDS_GROUP_EXISTS, {});
        return -1;
    }
    SetListsModified();
    return index;
}

qsizetype CConfigDocument::AddUser(const QString& login)
{
    const qsizetype index = m_users.AddUser(login);
    if (index < 0) {
        Message(IDS_USER_EXISTS, {login});
        return -1;
    }
    SetListsModified();
    return index;
}

bool CConfigDocument::ValidateContentName(const QString& name)
{
    if (name.isEmpty()) {
        Message(IDS_NAME_EMPTY, {});
        return false;
    }
    // Both lists are searched, so a course and an exam never share a name.
    if (m_courses.FindByName(name) || m_exams.FindByName(name)) {
        Message(IDS_CONTENT_EXISTS, {});
        return false;
    }
    return true;
}

qsizetype CConfigDocument::AddCourse(const QString& name)
{
    if (!ValidateContentName(name))
        return -1;
    // A negative index from the array leaves the document unmodified.
    const qsizetype index = m_courses.AddCourse(name);
    if (index >= 0)
        SetListsModified();
    return index;
}

qsizetype CConfigDocument::AddExam(const QString& name)
{
    if (!ValidateContentName(name))
        return -1;
    const qsizetype index = m_exams.AddExam(name);
    if (index >= 0)
        SetListsModified();
    return index;
}

qsizetype CConfigDocument::InsertCourse(std::unique_ptr<CContent> course)
{
    // Ownership moves to the array only after it accepted the course; on -1 the unique_ptr deletes
    // it.
    const qsizetype index = m_courses.InsertSorted(course.get());
    if (index < 0)
        return -1;
    course.release();
    SetListsModified();
    return index;
}

qsizetype CConfigDocument::InsertExam(std::unique_ptr<CContent> exam)
{
    // No name check: the exam is always appended and the lists marked modified.
    const qsizetype index = m_exams.Add(exam.release());
    SetListsModified();
    return index;
}

// ---------------------------------------------------------------- deletions

bool CConfigDocument::deleteContent(CContentArray& list, qsizetype index, bool exam)
{
    // An index out of range deletes nothing and asks nothing.
    if (index < 0 || index >= list.GetSize())
        return false;
    const QString name = list.GetAt(index)->m_strName;
    const auto registers = [&](const CUserGroup* group) {
        return exam ? group->IsExamRegistered(name) : group->IsCourseRegistered(name);
    };
    // Asks once, at the first registering group; the loop below then unregisters from every group.
    for (const CUserGroup* group : m_groups) {
        if (registers(group)) {
            if (Message(IDS_CONTENT_REGISTERED, {}, Buttons::YesNo) != Answer::Yes)
                return false;
            break;
        }
    }
    for (CUserGroup* group : m_groups) {
        // A name may be registered once only, but remove every copy an
        // edited file may hold.
        while (registers(group)) {
            if (exam)
                group->UnregisterExam(name);
            else
                group->UnregisterCourse(name);
        }
    }
    // The pages reload because groups' registrations changed as well as the list.
    list.RemoveAtDelete(index);
    SetListsModified();
    UpdatePages(kHintReload);
    return true;
}

bool CConfigDocument::DeleteCourse(qsizetype index)
{
    return deleteContent(m_courses, index, false);
}

bool CConfigDocument::DeleteExam(qsizetype index)
{
    return deleteContent(m_exams, index, true);
}

bool CConfigDocument::DeleteGroup(qsizetype index)
{
    if (index < 0 || index >= m_groups.GetSize())
        return false;
    const QString name = m_groups.GetAt(index)->m_strName;
    // Membership compares the group name exactly, letter case included; the indices are collected
    // in ascending order.
    std::vector<qsizetype> members;
    for (qsizetype i = 0; i < m_users.GetSize(); ++i) {
        if (m_users.GetAt(i)->m_strMemberOf == name)
            members.push_back(i);
    }
    if (!members.empty()) {
        switch (Message(IDS_GROUP_HAS_MEMBERS, {}, Buttons::YesNoCancel)) {
        case Answer::Yes:
            // Deleting from the back keeps the remaining indices valid: with members 2 and 5,
            // removing 5 and then 2 works, whereas removing 2 first would shift 5 to 4.
            for (auto it = members.rbegin(); it != members.rend(); ++it)
                m_users.RemoveAtDelete(*it);
            break;
        case Answer::No:
            for (qsizetype i : members)
                m_users.GetAt(i)->m_strMemberOf = kAllGroups;
            break;
        default:
            return false;
        }
    }
    m_groups.RemoveAtDelete(index);
    SetListsModified();
    UpdatePages(kHintReload);
    return true;
}

bool CConfigDocument::DeleteUser(const QString& login)
{
    for (qsizetype i = 0; i < m_users.GetSize(); ++i) {
        // Login names match ignoring case; only the first match is removed.
        if (m_users.GetAt(i)->m_strLoginName.compare(login, Qt::CaseInsensitive) == 0) {
            m_users.RemoveAtDelete(i);
            SetListsModified();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- user files

QString CConfigDocument::UserFilePath(const QString& userFolder, const QString& login) const
{
    QString folder = userFolder;
    if (folder.isEmpty()) {
        folder = m_config.GetUserPath();
        if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
            folder += u'\\';
        folder += login + u'\\';
    }
    return ResolveUserFile(folder, login).file;
}

bool CConfigDocument::ReadUserFile(const QString& login, const std::function<void(CUserDataStorage&)>& read)
{
    // An unknown login or a path that is not a file returns false without a message.
    const QString path = GetUserFilePath(login);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    CUserDataStorage storage;
    bool failed = false;
    {
        // The host is installed only while the file is opened and read; it is gone again before
        // the message below is shown.
        NotingHost host;
        if (storage.OpenFile(path, false))
            read(storage);
        else
            failed = true;
        // A question from the store counts as a failure even after a successful open.
        failed = failed || host.asked;
    }
    if (!failed) {
        storage.Close();
        return true;
    }
    const StorageError& error = storage.GetLastError();
    // A bad header gets the not-a-user-database text; any other error gives the store's own
    // description, taken before Close.
    const QString reason = error.hr == StorageHr::InvalidHeader ? LoadMessage(IDS_NOT_A_USER_DATABASE) : error.describe();
    storage.Close();
    Message(IDS_USER_FILE_UNREADABLE, {login, path, reason});
    return false;
}

QString CConfigDocument::GetUserFilePath(const QString& login) const
{
    // A login that matches no user gives an empty path, which ReadUserFile treats as no file.
    const CUser* user = m_users.FindByLogin(login);
    if (!user)
        return {};
    return UserFilePath(user->m_strUserPath, user->m_strLoginName);
}
