#pragma once

// Classwarden's document without its windows: the installation's
// configuration file "Tessaly.config" with its root attributes, its
// connections and the four lists it holds (user groups, users, courses,
// exams), and every operation the pages perform on them. The program's
// CTheDoc is this and a document of the class layer; what needs a window
// (messages, the modified flag, the views) goes through the virtual hooks.
//
// The lists are empty whenever the configuration path is empty, unless a new
// configuration is being made (File New).

#include "model/config/config_file_sync.h"
#include "model/config/content_array.h"
#include "model/config/tessaly_config.h"
#include "model/config/user.h"
#include "model/config/user_group.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CFileException;
class CTessalySettings;
class CUserDataStorage;

class CConfigDocument
{
public:
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    CConfigDocument();
    virtual ~CConfigDocument();
    CConfigDocument(const CConfigDocument&) = delete;
    CConfigDocument& operator=(const CConfigDocument&) = delete;

    // ---- the file
    const QString& GetConfigPath() const { return m_strConfigPath; }
    void SetConfigPath(const QString& path) { m_strConfigPath = path; }
    // Whether the file could be opened for reading and writing when loaded.
    bool IsWritable() const { return m_bWritable; }
    // A configuration is loaded, or a new one is being made.
    bool HasConfig() const { return !m_strConfigPath.isEmpty() || m_bUntitled; }
    // A new configuration that has no file yet (File New until its first save).
    bool IsUntitled() const { return m_bUntitled; }
    // Starts a new, empty configuration without a file: lists on the file,
    // no connections, writable; its first save writes the file chosen then.
    void NewConfig();

    // Loads the file at the configuration path: a file that cannot be opened
    // for writing is reported and loads read-only, a missing one clears the
    // path and fails, a file that is not XML shows 156 and fails. False
    // leaves the lists empty.
    bool LoadConfig();
    // Writes the root attributes and (unless the lists live in the
    // database) the four lists into the XML document and saves it, asking
    // before it overwrites what another program saved meanwhile. False,
    // after telling the person why, when nothing was saved.
    bool SaveConfig();
    // Empties the lists and drops the settings back end.
    void ClearLists();

    // Which check tells whether the file may be written; the default opens it
    // for reading and writing. Tests replace it (root may write any file).
    using WritableCheck = std::function<bool(const QString& path, CFileException& error)>;
    void SetWritableCheck(WritableCheck check) { m_writableCheck = std::move(check); }

    // ---- the configuration
    CTessalyConfig& GetConfig() { return m_config; }
    const CTessalyConfig& GetConfig() const { return m_config; }
    // The root element "Config" of the loaded XML document; null without one.
    XmlElement GetConfigElement() const;
    const XmlDocument& GetXmlDocument() const { return m_xml; }
    void GetConnections(std::vector<CConnection>& connections) const;
    void SetConnections(const std::vector<CConnection>& connections, qsizetype selected);
    // True when the lists are read from the SQL tables of the selected
    // connection ("database" 1, "UserData" 0): the pages then show them
    // read-only, as saving writes only the file.
    bool AreListsInDatabase() const;
    // The name of the connection the lists are read from; empty otherwise.
    QString GetListsConnectionName() const;

    // ---- the lists
    CUserGroupArray& GetGroups() { return m_groups; }
    CUserArray& GetUsers() { return m_users; }
    CCourseArray& GetCourses() { return m_courses; }
    CExamArray& GetExams() { return m_exams; }

    // A new group in name order; -1 with message 208 when the name is taken.
    qsizetype AddGroup(const QString& name);
    // A new user in login order; -1 with message 215 when the login is taken.
    qsizetype AddUser(const QString& login);
    // An empty name shows 218, a name a course or exam has (in any letter
    // case) shows 211; both give false.
    bool ValidateContentName(const QString& name);
    qsizetype AddCourse(const QString& name);
    qsizetype AddExam(const QString& name);
    // A prepared course in name order; -1, deleting it, when the name is taken.
    qsizetype InsertCourse(std::unique_ptr<CContent> course);
    // A prepared exam at the end of the exam list.
    qsizetype InsertExam(std::unique_ptr<CContent> exam);

    // Deletes the course (exam) at the index; asks 212 once when a group
    // registers it (No keeps it and gives false) and removes it from every
    // group that does.
    bool DeleteCourse(qsizetype index);
    bool DeleteExam(qsizetype index);
    // Deletes the group; when users are members (exactly its name) asks 209:
    // Yes deletes them too, No puts them into "ALL", Cancel keeps everything
    // and gives false.
    bool DeleteGroup(qsizetype index);
    // Deletes the first user of that login (ignoring case); false for none.
    bool DeleteUser(const QString& login);

    // The result file of the user of that login; empty for no such user.
    QString GetUserFilePath(const QString& login) const;
    // Reads the user file of the login for one call: opened read-only and
    // closed before it returns. A file that does not open (no compound file,
    // damaged, in use) or whose data turn out damaged while read is told in
    // one message (236) naming the login, the file and the reason; the
    // store's own question after a failure, meant for the learner, is not
    // asked. A login without a file reads nothing and says nothing. True
    // when read went through without a failure.
    bool ReadUserFile(const QString& login, const std::function<void(CUserDataStorage&)>& read);
    // The result file for a user folder and login as the users page shows
    // them: the folder, or the default user folder with a subfolder named
    // after the login when the folder is empty.
    QString UserFilePath(const QString& userFolder, const QString& login) const;

    // ---- hooks for the program
    // Shows the message (string id, "%1".. filled) and returns the answer.
    // The default reports the text to the user-message reporter and answers
    // No (Ok for a plain message).
    virtual Answer Message(uint32_t stringId, const QStringList& insertions, Buttons buttons = Buttons::Ok);
    // A message whose text is complete already (the parse error).
    virtual void MessageText(const QString& text);
    // A change made to the lists or the configuration.
    virtual void SetListsModified() { m_bListsModified = true; }
    // Tells every page to reload from the document.
    virtual void UpdatePages(long hint) { (void)hint; }
    // Makes the page shown store its controls; false when it refuses.
    virtual bool StoreCurrentPage() { return true; }
    // The navigation bar is usable only with a configuration.
    virtual void EnableNavigation(bool enable) { (void)enable; }
    // The framework's file error.
    virtual void ReportFileError(const CFileException& error);

    // The text of a string of the resources with its insertions filled.
    static QString LoadMessage(uint32_t stringId, const QStringList& insertions = {});

protected:
    bool m_bListsModified = false;
    bool m_bUntitled = false;

private:
    bool saveXml();
    bool deleteContent(CContentArray& list, qsizetype index, bool exam);

    QString m_strConfigPath;
    bool m_bWritable = false;
    std::unique_ptr<CTessalySettings> m_settings;
    CTessalyConfig m_config;
    CUserGroupArray m_groups;
    CUserArray m_users;
    CCourseArray m_courses;
    CExamArray m_exams;
    XmlDocument m_xml;
    CConfigFileSync m_file;
    WritableCheck m_writableCheck;
};
