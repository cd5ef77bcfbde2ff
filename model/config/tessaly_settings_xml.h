#pragma once

// The settings back end on the configuration file itself. The lists are
// read from the loaded document into caches on first need; changes go into
// the document (and the caches) and reach the file with Save.
//
// Several programs write the same file. Every change is recorded in a
// journal; when the file changed since it was loaded, Save loads the fresh
// file, refills the caches in place (callers may hold references to them),
// replays the journal and writes. A change that cannot be replayed on the
// fresh file makes Save refuse with a message; nothing is written then and
// the document, the caches and the journal stay as they were.

#include "framework/xml/xml_dom.h"
#include "model/config/config_file_sync.h"
#include "model/config/config_list_index.h"
#include "model/config/tessaly_settings.h"

#include <functional>
#include <vector>

class CTessalySettingsXml : public CTessalySettings
{
public:
    // The text of the message Save shows when changes cannot be merged; %1 is the file's path.
    static constexpr uint32_t IDS_CONFIG_CHANGED_ELSEWHERE = 9191;
    // The message id of a configuration file that cannot be loaded.
    static constexpr uint32_t IDS_CONFIG_LOAD_FAILED = 9134;

    CTessalySettingsXml();
    ~CTessalySettingsXml() override;

    // Loads the file at the path (GetTessalyConfigPath when empty). An empty
    // path gives false without a message; a file that cannot be loaded shows
    // message 9134 with the reason.
    bool LoadConfig(const QString& path = QString());
    bool IsLoaded() const { return m_bLoaded; }
    const XmlDocument& GetDocument() const { return m_doc; }
    const QString& GetPath() const { return m_strPath; }

    void GetCourseNames(QStringList& names, const std::optional<QString>& group = std::nullopt) override;
    bool GetGroupCourses(CCourseArray& courses, const std::optional<QString>& group = std::nullopt) override;
    void GetGroupExams(CExamArray& exams, const std::optional<QString>& group = std::nullopt) override;
    void GetGroups(CUserGroupArray& groups) override;
    void GetUsers(CUserArray& users, bool byLastName) override;
    // Writes the course into the document (CCourse::SaveXml) and, when the
    // course cache is filled, into the cache. True.
    bool SaveCourse(const QString& name, const QString& title, const QString& group, int32_t toolset,
                    const QString& location) override;
    // Removes the course found by name ignoring case: its element and its
    // registrations (under the stored name). False when not loaded or not found.
    // Registrations are written into the group's element where it stands:
    // groups, users, courses and exams keep the order the file has.
    bool RemoveCourse(const QString& name) override;
    // Registers the course for the group (the group cache is filled first
    // when empty) and writes that one registration into the group's element.
    // False when there is no such group.
    bool AddGroupCourse(const QString& courseName, const QString& groupName) override;
    bool AddGroupExam(const QString& examName, const QString& groupName) override;
    // Registers an exported exam: a new "Test" element with the name, title
    // and location, an empty group and toolset -1, whatever "Test" elements
    // exist. Replayed by Save like every change. True.
    bool SaveExam(const QString& name, const QString& title, const QString& location);
    // The user groups of the document, read once (sorted by name); empty
    // without a document.
    const CUserGroupArray& GetGroupList();
    // Whether a new exam may take the name: no registered course and no
    // "Test" element carries it, in any letter case. True without a document.
    bool IsNameFree(const QString& name);
    // Writes the document to its file, merging with changes that other
    // programs saved meanwhile (see above). A failure other than a refused
    // merge shows nothing: GetLastSaveError says why, for the command that
    // saved to tell the user.
    bool Save() override;
    const SafeSave::Error& GetLastSaveError() const { return m_file.GetLastError(); }
    // Drops the document; the caches stay until destruction.
    void Close() override;

protected:
    // Records a change for Save to replay on a fresh file. The operation
    // gives false when it cannot be applied there. Operations that later
    // change the document record themselves the same way.
    using Change = std::function<bool(CTessalySettingsXml&)>;
    void RecordChange(Change change);
    bool IsReplaying() const { return m_bReplaying; }

    void FillCourseCache();
    void FillGroupCache();

    XmlDocument m_doc;
    QString m_strPath;
    bool m_bLoaded = false;
    CCourseArray m_arrCourses;
    CExamArray m_arrExams;
    CUserGroupArray m_arrGroups;

private:
    bool mergeFreshFile();
    // Registers the course or exam for the group and writes it into the group's element.
    bool registerInGroup(const QString& name, const QString& groupName, bool exam);
    void writeCourse(const CCourse& course);

    CConfigFileSync m_file;
    CConfigListIndex m_index;
    std::vector<Change> m_journal;
    bool m_bReplaying = false;
};
