/*
 * Keeps a configuration file loaded as an XML document and serves course, exam, group and user
 * lists from it, reading the course and group caches only on first need. Each editing method
 * writes into the document and, where filled, into the cache, then records a closure that can
 * repeat the same edit. Save gives CConfigFileSync two callbacks, one to merge and one to
 * serialize. The merge reloads the file into a fresh document, refills only the caches that were
 * filled, and replays the journal with recording switched off. If any replayed change fails, it
 * puts the old document and cache entries back.
 */
#include "model/config/tessaly_settings_xml.h"

#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"
#include "model/config/config_path.h"
#include "model/config/tessaly_config.h"
#include "platform/resources/resource_lookup.h"

#include <memory>

namespace {

// Keeps the first-seen order and drops repeats; the comparison is case-sensitive, so names that
// differ only in letter case are both kept.
void appendOnce(QStringList& names, const QString& name)
{
    if (!names.contains(name))
        names.append(name);
}

} // namespace

CTessalySettingsXml::CTessalySettingsXml() = default;
CTessalySettingsXml::~CTessalySettingsXml() = default;

bool CTessalySettingsXml::LoadConfig(const QString& path)
{
    // An empty argument falls back to the configured path; if that is empty too, nothing is
    // cleared or loaded and no message is shown.
    m_strPath = path.isEmpty() ? GetTessalyConfigPath() : path;
    if (m_strPath.isEmpty())
        return false;
    // A document loaded afresh starts without caches and changes of an earlier one.
    m_arrCourses.DeleteAll();
    m_arrExams.DeleteAll();
    m_arrGroups.DeleteAll();
    m_journal.clear();
    m_index.Reset();
    // The file sync object is given the path and told to remember it even when the load below then
    // fails.
    m_file.SetPath(m_strPath);
    m_file.Remember();
    // A COM exception from the loader is handled like a false return.
    try {
        m_bLoaded = LoadConfigDocument(m_doc, m_strPath);
    } catch (const CComException&) {
        m_bLoaded = false;
    }
    if (m_bLoaded)
        return true;
    // The parse error is reported from m_doc before m_doc is replaced by an empty document.
    XmlShowParseError(m_doc, IDS_CONFIG_LOAD_FAILED);
    m_doc = XmlDocument();
    return false;
}

void CTessalySettingsXml::FillCourseCache()
{
    // A non-empty cache is kept as it is. A document with no courses leaves the cache empty, so it
    // is read again on every call.
    if (m_bLoaded && m_arrCourses.IsEmpty())
        m_arrCourses.LoadXml(m_doc);
}

void CTessalySettingsXml::FillGroupCache()
{
    if (m_bLoaded && m_arrGroups.IsEmpty())
        m_arrGroups.LoadXml(m_doc);
}

void CTessalySettingsXml::GetCourseNames(QStringList& names, const std::optional<QString>& group)
{
    names.clear();
    // With a group, names come from the courses that group registers, each looked up by name in
    // the document; unknown courses are skipped and the cache is not touched.
    if (group) {
        CUserGroup userGroup;
        userGroup.LoadByName(m_doc, *group);
        for (const QString& courseName : std::as_const(userGroup.m_arrRegCourses)) {
            CCourse course;
            if (course.LoadByName(m_doc, courseName))
                appendOnce(names, course.m_strGroup);
        }
        return;
    }
    FillCourseCache();
    for (const CContent* course : m_arrCourses)
        appendOnce(names, course->m_strGroup);
}

bool CTessalySettingsXml::GetGroupCourses(CCourseArray& courses, const std::optional<QString>& group)
{
    if (!group) {
        courses.LoadXml(m_doc);
        return true;
    }
    CUserGroup userGroup;
    userGroup.LoadByName(m_doc, *group);
    for (const QString& courseName : std::as_const(userGroup.m_arrRegCourses)) {
        // The array takes the course only when it is found and InsertSorted accepts it with a
        // non-negative index; otherwise the unique_ptr deletes it at the end of the iteration.
        auto course = std::make_unique<CCourse>();
        if (course->LoadByName(m_doc, courseName) && courses.InsertSorted(course.get()) >= 0)
            course.release();
    }
    return true;
}

void CTessalySettingsXml::GetGroupExams(CExamArray& exams, const std::optional<QString>& group)
{
    if (!group) {
        exams.LoadXml(m_doc);
        return;
    }
    CUserGroup userGroup;
    userGroup.LoadByName(m_doc, *group);
    // Exams are appended in registration order, with no sorting and no duplicate check, unlike
    // courses.
    for (const QString& examName : std::as_const(userGroup.m_arrRegTests)) {
        auto exam = std::make_unique<CExam>();
        if (exam->LoadByName(m_doc, examName))
            exams.Add(exam.release());
    }
}

void CTessalySettingsXml::GetGroups(CUserGroupArray& groups)
{
    groups.LoadXml(m_doc);
}

void CTessalySettingsXml::GetUsers(CUserArray& users, bool byLastName)
{
    users.LoadXml(m_doc, byLastName);
}

bool CTessalySettingsXml::SaveCourse(const QString& name, const QString& title, const QString& group,
                                     int32_t toolset, const QString& location)
{
    CCourse course;
    course.m_strName = name;
    course.m_strTitle = title;
    course.m_strGroup = group;
    course.m_nToolset = toolset;
    course.m_strLocation = location;
    writeCourse(course);

    // A filled cache takes the course too, so that a later rewrite from it keeps it.
    if (!m_arrCourses.IsEmpty()) {
        CContent* cached = nullptr;
        for (CContent* entry : m_arrCourses) {
            if (entry->m_strName == name) {
                cached = entry;
                break;
            }
        }
        if (cached) {
            cached->m_strTitle = title;
            cached->m_strGroup = group;
            cached->m_nToolset = toolset;
            cached->m_strLocation = location;
        } else {
            // The clone becomes a cache entry of its own; it passes to the cache only if
            // InsertSorted accepts it.
            std::unique_ptr<CContent> entry = course.Clone(name);
            if (m_arrCourses.InsertSorted(entry.get()) >= 0)
                entry.release();
        }
    }
    // The arguments are captured by value so that the merge can repeat the same save on a fresh
    // document. During that replay RecordChange ignores the call, and since the method returns
    // true the replay cannot fail here.
    RecordChange([=](CTessalySettingsXml& s) { return s.SaveCourse(name, title, group, toolset, location); });
    return true;
}

void CTessalySettingsXml::writeCourse(const CCourse& course)
{
    // An element the index finds is updated where it stands. A new element is handed to the index
    // for placement; when the index refuses it, CCourse::SaveXml writes the course instead and the
    // index is reset.
    const XmlElement existing = m_index.FindCourse(m_doc, course.m_strName);
    if (!existing.isNull()) {
        course.WriteAttributes(existing);
        return;
    }
    const XmlElement element = XmlCreateNode(m_doc, int32_t(XmlNodeType::Element), QStringLiteral("Course"), QString());
    course.WriteAttributes(element);
    if (!m_index.InsertCourse(m_doc, course.m_strName, element)) {
        course.SaveXml(m_doc);
        m_index.Reset();
    }
}

bool CTessalySettingsXml::SaveExam(const QString& name, const QString& title, const QString& location)
{
    CExam exam;
    exam.m_strName = name;
    exam.m_strTitle = title;
    exam.m_strLocation = location;
    // The result of SaveXml is returned, so a replayed exam save that fails stops the merge.
    const bool saved = exam.SaveXml(m_doc);
    RecordChange([=](CTessalySettingsXml& s) { return s.SaveExam(name, title, location); });
    return saved;
}

const CUserGroupArray& CTessalySettingsXml::GetGroupList()
{
    FillGroupCache();
    return m_arrGroups;
}

bool CTessalySettingsXml::IsNameFree(const QString& name)
{
    // Without a loaded document every name counts as free.
    if (!m_bLoaded)
        return true;
    FillCourseCache();
    if (m_arrCourses.FindByName(name))
        return false;
    // Exams are looked up in the document itself, so one registered by this
    // object a moment ago counts too.
    const XmlNodeList tests = XmlSelectNodes(m_doc, QStringLiteral("/Config/Tests/Test"));
    for (int32_t i = 0; i < XmlGetLength(tests); ++i) {
        if (XmlGetAttribute(XmlGetItem(tests, i), QStringLiteral("Name")).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool CTessalySettingsXml::RemoveCourse(const QString& name)
{
    if (!m_bLoaded)
        return false;
    FillCourseCache();
    FillGroupCache();
    CContent* course = m_arrCourses.FindByName(name);
    if (!course)
        return false;
    // Registrations use the name as stored, whatever letter case was asked for.
    const QString storedName = course->m_strName;
    // Groups are collected before UnregisterCourse changes their lists, because afterwards the
    // cache no longer shows which groups held the course.
    std::vector<const CUserGroup*> touched;
    for (const CUserGroup* group : m_arrGroups) {
        if (group->m_arrRegCourses.contains(storedName))
            touched.push_back(group);
    }
    m_arrGroups.UnregisterCourse(storedName);
    // The cache entry is matched by pointer and deleted. After this, course no longer points at a
    // live entry, which is why storedName was copied first.
    for (qsizetype i = 0; i < m_arrCourses.GetSize(); ++i) {
        if (m_arrCourses[i] == course) {
            m_arrCourses.RemoveAtDelete(i);
            break;
        }
    }
    // Each touched group loses the registration in its own document element.
    for (const CUserGroup* group : touched)
        CUserGroup::RemoveRegistrationXml(m_index.FindGroup(m_doc, group->m_strName), storedName, false);
    const XmlNodeList elements = XmlSelectNodes(m_doc, QStringLiteral("/Config/Courses/Course"));
    // Every Course element whose name matches the stored name exactly is removed, duplicates
    // included.
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        if (XmlGetAttribute(element, QStringLiteral("Name")) == storedName)
            XmlRemoveChild(XmlGetParentNode(element), element);
    }
    // Elements have moved, so the index is rebuilt later.
    m_index.Reset();
    // The closure keeps the name as asked; replayed on a fresh file without that course, it
    // returns false and stops the merge.
    RecordChange([=](CTessalySettingsXml& s) { return s.RemoveCourse(name); });
    return true;
}

bool CTessalySettingsXml::AddGroupCourse(const QString& courseName, const QString& groupName)
{
    // An unknown group gives false and records nothing; an item that is already registered counts
    // as success and is recorded.
    if (!registerInGroup(courseName, groupName, false))
        return false;
    RecordChange([=](CTessalySettingsXml& s) { return s.AddGroupCourse(courseName, groupName); });
    return true;
}

bool CTessalySettingsXml::AddGroupExam(const QString& examName, const QString& groupName)
{
    if (!registerInGroup(examName, groupName, true))
        return false;
    RecordChange([=](CTessalySettingsXml& s) { return s.AddGroupExam(examName, groupName); });
    return true;
}

bool CTessalySettingsXml::registerInGroup(const QString& name, const QString& groupName, bool exam)
{
    FillGroupCache();
    CUserGroup* group = m_arrGroups.FindByName(groupName);
    if (!group)
        return false;
    // An item that is already registered changes nothing in the cache or the document.
    if (exam ? group->IsExamRegistered(name) : group->IsCourseRegistered(name))
        return true;
    if (exam)
        group->RegisterExam(name);
    else
        group->RegisterCourse(name);
    const XmlElement element = m_index.FindGroup(m_doc, groupName);
    if (element.isNull()) {
        // A group the cache holds but the document lost is written whole.
        group->SaveXml(m_doc);
        // SaveXml may have added an element, so the index is rebuilt.
        m_index.Reset();
    } else {
        group->SaveRegistrationXml(m_doc, element, name, exam);
    }
    return true;
}

void CTessalySettingsXml::RecordChange(Change change)
{
    // Replayed closures call the public methods again; without this guard each one would push onto
    // the journal while the merge iterates over it.
    if (!m_bReplaying)
        m_journal.push_back(std::move(change));
}

bool CTessalySettingsXml::mergeFreshFile()
{
    XmlDocument fresh;
    try {
        if (!LoadConfigDocument(fresh, m_strPath))
            return false;
    } catch (const CComException&) {
        return false;
    }
    // Set the present state aside; it comes back when the merge fails.
    const bool hadCourses = !m_arrCourses.IsEmpty();
    const bool hadExams = !m_arrExams.IsEmpty();
    const bool hadGroups = !m_arrGroups.IsEmpty();
    CCourseArray oldCourses;
    CExamArray oldExams;
    CUserGroupArray oldGroups;
    // Swapping entries leaves the array objects themselves in place, so references handed out,
    // such as GetGroupList's, stay valid.
    oldCourses.SwapEntries(m_arrCourses);
    oldExams.SwapEntries(m_arrExams);
    oldGroups.SwapEntries(m_arrGroups);
    XmlDocument oldDoc = m_doc;
    m_doc = fresh;
    m_index.Reset();

    bool merged = true;
    // The caches are refilled before the replay so that each change finds cache state of the same
    // kind it met the first time.
    m_bReplaying = true;
    try {
        if (hadCourses)
            m_arrCourses.LoadXml(m_doc);
        if (hadExams)
            m_arrExams.LoadXml(m_doc);
        if (hadGroups)
            m_arrGroups.LoadXml(m_doc);
        for (const Change& change : m_journal) {
            // The first change that returns false stops the replay; the journal itself is not
            // changed in either case.
            if (!change(*this)) {
                merged = false;
                break;
            }
        }
    } catch (const CComException&) {
        merged = false;
    }
    m_bReplaying = false;

    // On failure the entries read from the fresh file are deleted, the old entries are swapped
    // back and the old document restored.
    if (!merged) {
        m_arrCourses.DeleteAll();
        m_arrExams.DeleteAll();
        m_arrGroups.DeleteAll();
        m_arrCourses.SwapEntries(oldCourses);
        m_arrExams.SwapEntries(oldExams);
        m_arrGroups.SwapEntries(oldGroups);
        m_doc = oldDoc;
    }
    // Reset in both outcomes, since either document may differ from what the index last saw.
    m_index.Reset();
    return merged;
}

bool CTessalySettingsXml::Save()
{
    if (!m_bLoaded || m_doc.isNull())
        return false;
    // The first callback merges the document with a file changed on disk; the second serializes
    // the document and gives nullopt when serialization fails.
    const CConfigFileSync::Result result = m_file.Save([this] { return mergeFreshFile(); },
                                                       [this]() -> std::optional<QByteArray> {
                                                           QByteArray bytes;
                                                           if (XmlHr::Failed(m_doc.serialize(&bytes)))
                                                               return std::nullopt;
                                                           return bytes;
                                                       });
    switch (result) {
    case CConfigFileSync::Result::Saved:
        // The journal is cleared only after a write succeeds; after any other result it stays, so
        // a later Save replays it again.
        m_journal.clear();
        return true;
    case CConfigFileSync::Result::Conflict: {
        // An empty resource text falls back to a built-in message; %1 becomes the file's path.
        QString text = Resources::ResourceLookup::current().text(IDS_CONFIG_CHANGED_ELSEWHERE);
        if (text.isEmpty())
            text = QStringLiteral("The configuration file %1 was changed by another program. "
                                  "Your changes could not be merged and were not saved.");
        ShowUserMessage(text.arg(m_strPath));
        return false;
    }
    // Lock and write failures show nothing here; GetLastSaveError holds the reason.
    case CConfigFileSync::Result::LockFailed:
    case CConfigFileSync::Result::WriteFailed:
        break;
    }
    return false;
}

void CTessalySettingsXml::Close()
{
    // The caches and the journal stay. Afterwards FillCourseCache reads nothing and IsNameFree
    // returns true, while a cache filled earlier still answers.
    m_index.Reset();
    m_doc = XmlDocument();
    m_bLoaded = false;
}
