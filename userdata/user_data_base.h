#pragma once

// The one interface through which the results programs reach a learner's
// stored data: results archives, the form values of course pages, the
// page-visit history, workspaces, password and last opened course, and text
// streams. Back ends: CUserDataStorage (one compound file per learner) and
// the SQL tables. The form-value record format, its writer and reader over a
// page document, the login dialog and the visit times are shared here.
//
// Form-value data of one page: int32 version (2 written; 0, 1 and 2 read;
// version 1 has 16 more bytes that are skipped), then records that each
// begin with an int32 type:
//   0 end; 1 text input and 2 text area (name, value); 3 embedded object
//   (name, 16-byte class id); 5 radio button or check box (name, boolean
//   variant); 6 push button (name, integer variant 1, boolean variant: the
//   disabled flag); 7 selection list (name, int32 selected index).
// Any other type ends the records. Names are the element ids in lower case.

#include "model/config/user.h"
#include "platform/html/html_dom.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class CCourseScore;
class CDatabaseQA;
class CObject;
class CTessalyConfig;
class CUserResults;
class QIODevice;

// Course (or exam) id to the scores read from its results archive.
using CCourseScoreMap = std::map<QString, std::unique_ptr<CCourseScore>>;

// Where the workspace operations list names: a combo box or a list box of
// the program, or anything else that can be emptied and filled.
class IListTarget
{
public:
    virtual ~IListTarget();
    virtual void Clear() = 0;
    virtual void Add(const QString& text) = 0;
};

// The elements of a page, found by name or id without regard to case (the
// records store lower-cased ids): the first element in document order whose
// name or id matches.
class CElementCollection
{
public:
    CElementCollection() = default;
    explicit CElementCollection(const HtmlElementList& elements);
    HtmlElement Find(const QString& nameOrId) const;
    bool IsEmpty() const { return m_byKey.isEmpty(); }

private:
    QHash<QString, HtmlElement> m_byKey;
};

class CUserDataBase
{
public:
    CUserDataBase();
    CUserDataBase(const CUserDataBase&) = delete;
    CUserDataBase& operator=(const CUserDataBase&) = delete;

    // ---- Slots, in their order
    virtual ~CUserDataBase() = 0;
    virtual bool LoadScore(const QString& courseId, CDatabaseQA& database);
    virtual bool SaveScore(const QString& courseId, CDatabaseQA& database);
    // Starts a page visit and puts the page's stored form values into it.
    virtual void RestorePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document) = 0;
    virtual bool RestoreCourseFormData(const QString& courseId, const HtmlDocument& document);
    // The history XML of one course, or of all with an empty id.
    virtual QString GetHistoryXml(const QString& courseId);
    virtual bool HasScore(const QString& courseId);
    virtual void LoadHistorySummary(CUserResults& results);
    virtual void CollectCourseScores(CCourseScoreMap& scores);
    virtual bool LoadCourseScore(const QString& courseId, CCourseScore& score);
    virtual bool LogIn(const CTessalyConfig& config) = 0;
    virtual void SetLastBook(const QString& course) = 0;
    // The last opened course of the user record in memory.
    virtual QString GetLastBook() const;
    virtual void SavePageData(const QString& courseId, const QString& pageId, const HtmlDocument& document) = 0;
    // Ends the page visit and records it.
    virtual void AppendHistory(const QString& courseId, const QString& pageId) = 0;
    virtual bool SaveWorkspace(const QString& name, CObject& document) = 0;
    virtual bool LoadWorkspace(const QString& name, CObject& document) = 0;
    virtual void FillWorkspaceComboBox(IListTarget& comboBox) = 0;
    virtual void FillWorkspaceListBox(IListTarget& listBox) = 0;
    virtual bool DeleteWorkspace(const QString& name) = 0;
    virtual bool RenameWorkspace(const QString& oldName, const QString& newName) = 0;
    virtual bool MergeUserFile(const QString& path) = 0;
    virtual bool ImportUserFile(const QString& path) = 0;
    virtual bool SetPassword(const QString& password) = 0;
    virtual bool WriteTextStream(const QString& courseId, const QString& streamName, const QString& text);
    virtual bool ReadTextStream(const QString& courseId, const QString& streamName, QString& text);
    virtual bool SaveElementObject(const QString& name, const HtmlElement& element, QIODevice& stream) = 0;
    virtual bool RestoreElementObject(const CElementCollection& elements, QIODevice& stream) = 0;

    // ---- Shared operations

    // Whether the page body holds an element whose lower-cased id begins
    // with one of the form prefixes (also "htmledit" and "svg").
    static bool HasFormElements(const HtmlDocument& document);
    // Writes the page's form-value data; true when the end record was written.
    bool SaveFormValues(QIODevice& stream, const HtmlDocument& document);
    // Reads form-value data into the page; false when the version cannot be
    // read or is above 2. Reading stops at the first value that cannot be read.
    bool RestoreFormValues(QIODevice& stream, const HtmlDocument& document);
    // The same, looking the named elements up among these only (the
    // elements of one part of a page).
    bool RestoreFormValues(QIODevice& stream, const HtmlElementList& scope);
    // Record type 6.
    static bool SaveButtonState(const QString& name, const HtmlElement& element, QIODevice& stream);
    static bool RestoreFormElement(const CElementCollection& elements, QIODevice& stream);
    // The login dialog, preset with the profile value "LastUser" when asked.
    bool ShowLogInDialog(QString& loginName, QString& password, bool useLastUser);
    void StartVisit();
    // Embedded objects have no ready state here: always ready at once.
    bool WaitUntilReady(const HtmlElement& element);
    void SetToolsetId(int32_t toolsetId) { m_nToolsetId = toolsetId; }
    int32_t GetToolsetId() const { return m_nToolsetId; }

    const CUser& GetUser() const { return m_user; }

    // The profile value "LastUser" of the program's section "Settings".
    static QString ReadLastUser();
    static void WriteLastUser(const QString& loginName);

protected:
    // Reads an embedded-object record (name, class id) and waits for the
    // element it names. No element here keeps its state in a stream, so
    // nothing is restored: false.
    bool RestoreObjectWithoutPersistence(const CElementCollection& elements, QIODevice& stream);

    CUser m_user;
    int32_t m_nToolsetId = 0;
    uint64_t m_visitStart = 0; // FILETIME, UTC
};
