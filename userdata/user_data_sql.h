#pragma once

// The user-data back end on the SQL tables of the configuration's selected
// connection (SQLite or PostgreSQL):
//   Results    (UserID, CourseID, PageID, StreamID, Data)   one row per stored stream
//   History    (UserID, CourseID, PageID, Seconds)          visit time per page
//   Workspaces (UserID, ToolsetID, Name, Data)              a document per name
//   Users, Groups                                           read at login
// Rows are read with "SELECT *" and by position, so tables that another
// installation made, whose free columns have other names, keep working; the
// name of a free column that an UPDATE sets is taken from the database's own
// description of the table. Every value is a bound parameter.
//
// Course-level Results rows have an empty PageID. StreamID "Score.qadb" holds
// the course's results archive, "Data" a page's form values, an element's
// name its saved state, any other name at course level a text stream.
//
// Each read-then-write runs in one transaction, retried after a conflict
// with another writer (with a growing, jittered pause) for up to 10 seconds;
// a slot reports success only once the commit returned. A database failure
// is reported through the data source and gives the slot's failure result;
// after one, the next slot checks the connection and opens it again when the
// server went away, so the object stays usable.

#include "framework/sql/database_sql.h"
#include "model/config/settings_schema.h"
#include "userdata/user_data_base.h"

#include <QHash>

#include <functional>
#include <vector>

class CSqlBlob;
class CUserDataStorage;

class CUserDataSql : public CUserDataBase, public CDatabaseSql
{
public:
    // Column widths, in characters; a longer value is refused, not cut.
    static constexpr int kIdWidth = 50;
    static constexpr int kStreamIdWidth = 64;
    static constexpr int kWorkspaceNameWidth = 49;
    // How long a write goes on retrying after conflicts.
    static constexpr int kRetryDeadlineMs = 10000;

    CUserDataSql();
    ~CUserDataSql() override;

    // ---- Slots
    bool LoadScore(const QString& courseId, CDatabaseQA& database) override;
    bool SaveScore(const QString& courseId, CDatabaseQA& database) override;
    void RestorePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document) override;
    // Restores each "Data" row of the course into the DIV whose id is the
    // row's page; false in every case.
    bool RestoreCourseFormData(const QString& courseId, const HtmlDocument& document) override;
    bool HasScore(const QString& courseId) override;
    void LoadHistorySummary(CUserResults& results) override;
    void CollectCourseScores(CCourseScoreMap& scores) override;
    bool LoadCourseScore(const QString& courseId, CCourseScore& score) override;
    bool LogIn(const CTessalyConfig& config) override;
    void SetLastBook(const QString& course) override;
    void SavePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document) override;
    void AppendHistory(const QString& courseId, const QString& pageId) override;
    bool SaveWorkspace(const QString& name, CObject& document) override;
    bool LoadWorkspace(const QString& name, CObject& document) override;
    void FillWorkspaceComboBox(IListTarget& comboBox) override;
    void FillWorkspaceListBox(IListTarget& listBox) override;
    // Deletes the workspace of that name in the current toolset only.
    bool DeleteWorkspace(const QString& name) override;
    // False, reported, when the new name is taken in the toolset.
    bool RenameWorkspace(const QString& oldName, const QString& newName) override;
    // Copies every course of the user file, each in one transaction: a
    // course that cannot be copied whole keeps its rows as they were, is
    // reported by name, and makes the result false once all were tried.
    // The results archive is stored as "Score.qadb"; a "Workspaces<n>"
    // storage sets the toolset id to n.
    bool MergeUserFile(const QString& path) override;
    // Copies the workspaces of the current toolset from the user file;
    // false after a failed put (the rows put before stay).
    bool ImportUserFile(const QString& path) override;
    bool SetPassword(const QString& password) override;
    // Stores the text's UTF-16 units and a terminating zero; the put's result.
    bool WriteTextStream(const QString& courseId, const QString& streamName, const QString& text) override;
    // The stored units, one trailing zero dropped.
    bool ReadTextStream(const QString& courseId, const QString& streamName, QString& text) override;
    bool SaveElementObject(const QString& name, const HtmlElement& element, QIODevice& stream) override;
    bool RestoreElementObject(const CElementCollection& elements, QIODevice& stream) override;

    // The history XML of one user's course: one item per History row.
    using CUserDataBase::GetHistoryXml;
    virtual QString GetHistoryXml(const QString& userId, const QString& courseId);

    // ---- Many learners at once (the results viewer)
    // The history summaries and course scores of several users (login
    // names), read with two queries for all of them, as LoadHistorySummary
    // and CollectCourseScores read one user's: learner is called for each
    // user in the order given, with the user's index in the list and the
    // summary (empty when the user has no rows). Nothing is shown: when the
    // store fails, no learner of the call is passed on and the result is
    // false with the reason in failure (the next call checks the
    // connection and opens it again); a results archive that cannot be read
    // is left out and named in damaged.
    using SummaryHandler = std::function<void(int index, CUserResults& results)>;
    bool ReadSummaries(const QStringList& logins, const SummaryHandler& learner, QString* failure,
                       QStringList* damaged = nullptr);

    // ---- Opening and the user
    // Opens the configuration's selected connection; false without a
    // message when there is none, reported when it cannot be opened.
    bool Open(const CTessalyConfig& config);
    // Opens the data source the initialisation string describes and makes
    // the tables it lacks; reported when that fails.
    bool OpenDataSource(const QString& initializationString);
    // Takes the user's login name, in upper case, as the user id.
    QString SetUser(const CUser& user);
    QString GetUserId() const { return m_user.m_strLoginName; }

    // ---- Rows of Results
    // The first row of the key; true when it exists and its BLOB is not
    // empty, the BLOB then in the blob at position 0.
    bool ReadRow(const QString& courseId, const QString& pageId, const QString& streamId, CSqlBlob& blob);
    // Inserts the row or updates the existing one with the blob's bytes.
    bool PutRow(const QString& courseId, const QString& pageId, const QString& streamId, const CSqlBlob& blob);

    // The back end's tables, in their column order.
    static const std::vector<SettingsSchema::Table>& UserDataTables();

protected:
    // The clock of the page visits (FILETIME, UTC); tests set their own.
    virtual uint64_t CurrentFileTime() const;

private:
    // Whether a data source is there to use; after a failure it checks the
    // connection and opens it again when it was lost (reported when that fails).
    bool ready();
    // The same without a message: the failure's code, its records kept.
    HRESULT connect();
    // The error records of the failed call as one text, taken off the data source.
    QString takeErrorText(HRESULT hr);
    // Reports the failure; the next slot checks the connection.
    void failed(HRESULT hr);
    // False, with the message, when the value does not fit the column.
    bool fits(const QString& column, const QString& value, int width);
    bool fitsKey(const QString& courseId, const QString& pageId, const QString& streamId);
    // Runs the work (which throws an HRESULT on failure) in one write
    // transaction, again after a conflict until the deadline.
    HRESULT writeTransaction(const std::function<void()>& work);
    // Inserts the row, or sets the BLOB of the existing rows of its key.
    // Inside a transaction; throws on failure.
    void upsertResult(const QString& courseId, const QString& pageId, const QString& streamId, const QByteArray& data);
    void upsertWorkspace(const QString& name, const QByteArray& data);
    // The quoted name of the table's column at the index, as the database
    // describes the table; throws BadBindInfo when it has no such column.
    QString columnName(const QString& table, int index);
    // The first row's BLOB of the query on Results; empty when none.
    QByteArray firstBlob(const QString& statement, const QVariantList& values);
    bool readUser(CUser& user);
    bool copyCourse(const CUserDataStorage& file, const QString& courseId, QString* why);

    uint64_t m_visitEnd = 0; // FILETIME, UTC
    QString m_currentCourse;
    QString m_currentPage;
    // Kept to open the connection again; it may hold a password, so it is
    // never logged or shown.
    QString m_initString;
    bool m_checkConnection = false;
    // "<table>/<index>" to the quoted column name, while the connection lasts.
    QHash<QString, QString> m_columnNames;
};
