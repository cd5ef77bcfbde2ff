#pragma once

// The installation Ziveraro shows, without windows: the configuration file
// read once, its groups, users, courses and exams, the learners' stores read
// through the user-data interface (per-user compound files or SQL tables),
// and per learner a summary of times, visited pages and course scores
// collected when the configuration is loaded. Ziveraro never writes
// learners' data: only the stores' reading operations are called.
//
// The document (reporter/the_doc.h) adds the views, the tree and the
// commands on top of this.

#include "model/config/content_array.h"
#include "model/config/tessaly_config.h"
#include "model/config/user.h"
#include "model/config/user_group.h"
#include "reporter/core/learner_reader.h"
#include "userdata/user_results.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_set>

class CTessalySettings;
class CUserDataSql;
class HtmlDocument;

class CReporterData
{
public:
    CReporterData();
    virtual ~CReporterData();
    CReporterData(const CReporterData&) = delete;
    CReporterData& operator=(const CReporterData&) = delete;

    // Called between learners while a configuration loads (the busy dialog
    // moves then).
    using Pump = std::function<void()>;

    // Loads the configuration file and every learner's summary; false after
    // the reason was reported (153: not readable; 154: an error while
    // loading). The data are emptied first, also when loading fails. A
    // store that fails while the learners are read is reported once
    // (AskStoreRetry); the learners it did not give stay "not read".
    bool LoadConfiguration(const QString& path, const Pump& pump = {});
    // The configuration file and its lists alone; every learner is then
    // "not read" until ReadLearners or AcceptLearner takes its summary.
    bool OpenConfiguration(const QString& path);
    // Reads the learners not read yet on this thread.
    void ReadLearners(const Pump& pump = {});
    // From a pump: ends the read on this thread after the learners at hand.
    void CancelReading() { m_cancelReading = true; }
    // How long a read of an SQLite store waits for another program's write
    // (milliseconds); -1: the data source's own wait.
    void SetStoreBusyTimeout(int ms) { m_busyTimeoutMs = ms; }

    // ---- Reading the learners (here or on threads of a loader)
    // Where the learners' data are; false when there is no store to read
    // (an SQL store whose connection failed): the learners stay not read.
    bool GetLearnerStore(LearnerStore& store) const;
    // One job per user, in the order of Users().
    std::vector<LearnerJob> LearnerJobs() const;
    // The learners not read yet, as indices of Users(); those given first.
    std::vector<int> UnreadLearners(const std::vector<int>& first = {}) const;
    // The indices in Users() of these users that are not read yet.
    std::vector<int> UnreadOf(const QList<CUser*>& users) const;
    // Takes a learner's summary read by a loader.
    void AcceptLearner(LearnerSummary&& summary);
    // Shows what the store reported while reading, in one message.
    void ReportStoreMessages(const QStringList& texts);
    // The message for a store that failed: the store's name and the reason.
    QString StoreFailureText(const LearnerStore& store, const QString& reason) const;
    // Whether a read of the learners is going on (the totals wait for its end).
    bool IsReading() const { return m_reading; }
    void SetReading(bool reading) { m_reading = reading; }
    // Whether the learner's data were read (with data or without); false
    // for a learner whose read was cancelled or whose store failed.
    bool IsRead(const CUser* user) const;
    int NotReadCount() const;
    // Empties the arrays, drops the back ends and every summary.
    void DeleteContents();

    const QString& GetConfigPath() const { return m_configPath; }
    void SetConfigPath(const QString& path) { m_configPath = path; }
    const CTessalyConfig& GetConfig() const { return m_config; }

    // ---- Lists
    CUserGroupArray& Groups() { return m_groups; }
    CUserArray& Users() { return m_users; }
    CCourseArray& Courses() { return m_courses; }
    CExamArray& Exams() { return m_exams; }

    // true: courses are shown; false: exams.
    bool IsCourseMode() const { return m_courseMode; }
    void SetCourseMode(bool courses) { m_courseMode = courses; }

    CUser* GetCurrentUser() const { return m_currentUser; }
    CContent* GetCurrentContent() const { return m_currentContent; }
    void SetCurrentUser(CUser* user) { m_currentUser = user; }
    void SetCurrentContent(CContent* content) { m_currentContent = content; }
    // Whether the content is one of the exams (else a course).
    bool IsExam(const CContent* content) const;

    // ---- Look-ups
    CUserGroup* FindGroup(const QString& name) const;
    int CountGroupMembers(const CUserGroup& group) const;
    void GetGroupUsers(QList<CUser*>& users, const QString& groupName) const;
    void GetGroupCourses(QList<CContent*>& courses, const QString& groupName) const;
    void GetGroupExams(QList<CContent*>& exams, const QString& groupName) const;
    QList<CContent*> GetGroupContents(const QString& groupName, bool withCourses, bool withExams) const;
    // The learner's summary, made empty when there is none yet.
    CUserResults& GetUserResults(const QString& login);
    CCourseScoreMap& GetUserScores(const QString& login);
    // The learner's score record of the content; null when there is none.
    const CCourseScore* FindScore(const QString& login, const QString& contentId);
    // Whether the learner's data could be read when the configuration loaded.
    bool HasData(const CUser* user) const { return m_hasData.count(user) != 0; }
    // The sum of the page counts of the group's courses.
    int GetGroupPageCount(const CUserGroup* group) const { return m_groupPages.value(group); }

    // ---- A learner's store
    // The learner's user file: the configured user path (else the user
    // folder, the login and a separator) resolved as every program of the
    // suite resolves user files. Empty for an unknown login.
    QString GetUserDataPath(const QString& login) const;
    bool UsesSql() const { return m_sql != nullptr; }

    // ---- What the report pages read
    // The learner's history of the content as XML text.
    QString GetHistoryXml(const QString& login, const QString& contentId);
    // With both arguments empty and a current user and content: their
    // stored results as results XML; otherwise empty.
    QString GetResultQA(const QString& login, const QString& contentId);
    // The current learner's text value of the current content; empty when none.
    QString ReadDataText(const QString& streamName);
    // Puts the current learner's form data and answers of the current
    // content back into the page.
    void RestorePageAnswers(const HtmlDocument& page);

protected:
    // Where failures are told; the program shows message boxes.
    virtual void ReportMessage(uint32_t id, const QString& text);
    // A store failed while the learners were read: true to try again, false
    // to end the read (the rest stays not read). Here: reported, ended.
    virtual bool AskStoreRetry(const QString& text);

private:
    bool loadConfiguration();
    // Opens the SQL store of the configuration; one that fails is asked
    // about (AskStoreRetry) until it opens or the person cancels.
    void openSqlStore();
    // The store as GetLearnerStore gives it, whether or not it opened.
    bool describeStore(LearnerStore& store) const;
    template<class Read>
    bool withUserStore(const CUser& user, Read read);

    QString m_configPath;
    CTessalyConfig m_config;
    std::unique_ptr<CTessalySettings> m_settings;
    std::unique_ptr<CUserDataSql> m_sql;
    bool m_courseMode = true;
    CUserGroupArray m_groups;
    CUserArray m_users;
    CCourseArray m_courses;
    CExamArray m_exams;
    CUser* m_currentUser = nullptr;
    CContent* m_currentContent = nullptr;
    QHash<QString, std::shared_ptr<CUserResults>> m_results; // by login, lower case
    std::unordered_set<const CUser*> m_hasData;
    std::unordered_set<const CUser*> m_read;
    QHash<QString, int> m_userIndex; // login in lower case to its index in m_users
    bool m_reading = false;
    bool m_cancelReading = false;
    int m_busyTimeoutMs = -1;
    QHash<const CUserGroup*, int> m_groupPages;
};
