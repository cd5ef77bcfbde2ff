#pragma once

// A question database: its XML document ("questestinterop"), the item
// factory, the formatter sources of questions, groups and tests, the
// evaluation of a page's answers and the results kept per item ident.

#include "framework/xml/xml_dom.h"
#include "model/questions/item_qa.h"
#include "model/questions/result_qa.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CArchive;
class CAutoDoc;
class CCourseScore;
class CScoreStatistics;
class HtmlDocument;
class HtmlElement;
class QIODevice;

// The item object for a question type number; null for 7, 0 and every
// number without a class. The item's type is set to the number.
std::unique_ptr<CItemQA> CreateItemQA(uint32_t type);

class CDatabaseQA
{
public:
    CDatabaseQA();
    ~CDatabaseQA();
    CDatabaseQA(const CDatabaseQA&) = delete;
    CDatabaseQA& operator=(const CDatabaseQA&) = delete;

    void DeleteResults() { results.clear(); }

    // Creates the document when there is none (XPath queries, white space
    // kept); false, after message 4000, when that fails.
    bool CreateDocument();
    // Loads a database file; false, after message 4000, when it cannot be
    // read or parsed.
    bool Load(const QString& path);
    // Finds the database of a page: the data island "xmlQA" (or "XML" +
    // text, or the first "xml" element), read from the page's own text as
    // XML, or the local file its "src" names relative to the page.
    bool LoadFromPage(const HtmlDocument& page, const QString* text);

    XmlNode SelectItem(const QString& ident) const;
    // The item object of the question with the ident, loaded from its
    // element; null for an empty ident, no element, a group or an unknown type.
    std::unique_ptr<CItemQA> CreateItem(const QString& ident) const;
    bool DeleteItem(const QString& ident);
    QString GetItemTitle(const QString& ident) const;
    // The file name of the path, without folders.
    QString GetFileName() const;
    // Text and class of the global feedback with the ident; empty when none.
    void GetGlobalFeedback(const QString& ident, QString& text, QString& cssClass) const;
    // The text of the global feedback named by a reference ("#" + ident).
    QString GetGlobalFeedbackText(const QString& reference) const;

    // "@qastart", the lines of one question or of a group's direct
    // questions, "@qabtn" (with the database file name when withButton).
    QString GetItemSource(const QString& ident, bool withButton) const;
    // The lines of every question below the node, groups to any depth.
    void AppendItemsSource(const XmlNode& node, QString& text) const;
    void AppendItemSourceById(QString& text, const QString& ident) const;
    // A test page with every question; with sequence one step per top-level
    // question or group.
    QString GetTestSource(bool sequence) const;

    // Formats the question into the page element named by its ident. True
    // once the HTML was made, as page scripts expect; what happened goes to
    // the debug log.
    bool InsertItemHtml(const HtmlDocument& page, const QString& ident, CAutoDoc& formatter);
    // Reads and evaluates the answers of one item and keeps the result.
    bool EvaluateItem(const HtmlDocument& page, const QString& ident);
    // True for any named form, whatever the evaluation gave (logged).
    bool EvaluateForm(const HtmlDocument& page, const HtmlElement& form);
    bool EvaluateForms(const HtmlDocument& page, const QString* text);
    // With a database path (relative to the page, local files only) that
    // database is loaded first; else the page's own.
    bool EvaluatePage(const HtmlDocument& page, const QString& text, const QString* databasePath);

    const CResultQA* FindResult(const QString& ident) const;

    // ---- Editing: what the program that writes databases adds.

    // The document becomes the declaration and an empty "questestinterop"
    // without attributes; false when no document can be made.
    bool CreateEmptyDatabase();
    // A new database from the template's text (the XML of an empty database
    // with its global feedback): the document is replaced, the version read
    // from its root as Load does, the modified flag cleared and the path
    // kept. A text that does not parse leaves an empty document and gives
    // false, without a message.
    bool NewFromTemplate(const QString& templateText);
    // Appends the template's global feedback for the database's version
    // ("//global[@version='<version>']") behind what the database's "global"
    // holds, creating "global" under the root when it is missing. Feedback
    // already there is neither compared nor replaced. False when the template
    // does not parse, has no such "global", or the database has no root.
    // `changed` tells whether the document was changed (a "global" made or
    // feedback appended), whatever the result.
    bool UpgradeGlobal(const QString& templateText, bool* changed = nullptr);
    // The version field and the root's "version" attribute (when there is a root).
    void SetVersion(uint16_t number);
    // Saves the document to the file atomically. On success the file becomes
    // the database path and the modified flag is cleared; on failure the
    // person is told once with the path (61732 read-only or not creatable,
    // else 61734), the old file stays as it was, and path and modified flag
    // are kept.
    bool Save(const QString& filePath);

    // A new "item" element, not attached: a new ident, the title, and the
    // type unless it is 0 (a group).
    XmlElement NewItemElement(uint32_t type, const QString& title);
    // "QA" and the 32 hexadecimal digits of a new GUID.
    static QString NewIdent();
    // Gives every item at and below the node (the whole document when null)
    // a new ident, except the rows of "material" and "resources" lists, and
    // sets the modified flag.
    void RenewIdentifiers(const XmlNode& top = XmlNode());
    // Writes the item into its element (found by its ident); false when
    // there is no such element. An element that already reads as the item is
    // left untouched; otherwise only what differs is changed, in the layout
    // the file has (layout_merge.h).
    bool SaveItem(CItemQA& item);
    // "questestinterop"; null when there is none.
    XmlElement GetRoot() const;
    // The folder of the path, ending in "/"; empty without a path.
    QString GetFolder() const;

    // ---- Taking questions over from another database.

    // Removes the item elements with these idents, in the order given
    // (children before their parents): the "item" elements directly inside
    // each are first appended to its parent, so they stay one level higher.
    // An ident without an element is passed over. Returns how many were
    // removed; the modified flag is set when any was.
    int RemoveItemsKeepingNested(const QStringList& idents);
    // Copies the files that the "item" rows of every "resources" element
    // name (paths relative to the database folder, "/" or "\" as
    // separator) to the same relative place below the target folder,
    // creating missing folders (CopyContainedFile); an existing file is
    // replaced only with overwrite. A text that is not a relative path, whose
    // file lies outside the database folder or whose copy would land outside
    // the target folder, or whose file is missing or cannot be copied, is
    // not copied and goes to `notCopied` (each text once). True when nothing
    // was left out.
    bool CopyResourceFiles(const QString& targetFolder, bool overwrite, QStringList* notCopied = nullptr) const;

    // ---- Translation and logic: what the program that writes databases adds.

    // Replaces every text found among the sources of the word list
    // (word_list.h) by its translation, the first matching line winning:
    // the questions' own texts (each question is written back), the groups'
    // titles, feedback, metadata comments and material rows. Sets the
    // modified flag. False, after the framework's file error message, when
    // the list cannot be read; the database is then unchanged.
    bool Translate(const QString& wordListPath);
    // Copies the logic ("resprocessing" and "wizard") of every item that has
    // any into the item with the same ident in the target, replacing the
    // target's. Appends message 4016 (no such item in the target, nothing
    // copied) or 4017 (the target item had no "resprocessing"; the logic is
    // copied all the same) with the ident to the report. This database is
    // only read.
    void ApplyLogic(CDatabaseQA& target, QString& report) const;

    // ---- Exams: what the program that composes exams adds.

    // The formatter source of one exam page (an item element of the exam
    // database: a question, or a group whose questions are taken to any
    // depth). Printable: "@qaExamPagePrint <title>" and the questions. Else
    // "@doc", "@qaExamPage <title>", the "@qaUserScript" lines when the page
    // has a "userscript" element (empty ones too), the questions and the
    // "@qaxml" line with this database's file name.
    QString GetExamPageSource(const XmlNode& page, bool printable) const;
    // Appends the source of a pool entry: the question with the ident, or
    // the direct questions of the group with it (nested groups are not
    // visited). No such element throws std::invalid_argument.
    void AppendEntrySourceById(const QString& ident, QString& text) const;
    // The entry's title, followed by " (<comment>)" when its metadata has a
    // comment.
    static QString GetEntryDisplayTitle(const XmlNode& element);
    // Copies the source's global feedback whose ident this database does not
    // have yet into this database's "global" (made as the root's last child
    // when missing). The source is only read. No root here throws
    // std::invalid_argument.
    void MergeGlobalFeedback(const CDatabaseQA& source);

    // ---- Stored results and scores

    // The results archive: format number 1, the database path, then the map
    // of ident to result. Loading keeps the archived path only when there is
    // no path yet and replaces every result held; a damaged archive throws
    // CArchiveException and leaves no result.
    void SerializeResults(CArchive& ar);
    // Reads a results archive entry by entry, in its order, with the checks
    // loading makes, and keeps nothing: the archived path, then each entry's
    // ident and result (null: the entry removes the ident; the result is the
    // archive's own, shared when the archive refers to it again).
    static void ReadResultEntries(CArchive& ar, QString& archivedPath,
                                  const std::function<void(const QString&, const std::shared_ptr<CResultQA>&)>& entry);
    // The archive over an open device; false, with the reason when asked,
    // when the device or the archive fails.
    bool LoadResultsFromStream(QIODevice& stream, QString* error = nullptr);
    bool StoreResultsToStream(QIODevice& stream, QString* error = nullptr) const;
    // "<score src=...>" with one "item" per result, as a document's text.
    QString GetResultsXml() const;
    // Appends that "score" element under the node and returns it.
    XmlNode AppendResultsXml(const XmlNode& parent) const;
    // Reads a "score" element: its "src" becomes the path, each "item"
    // child a result (an equal ident replaces the entry).
    void ReadResultsXml(const XmlNode& score);
    // Puts the stored answers back into the question forms of a course page
    // (the database is taken from the page when none is loaded). False when
    // there is no database or a form cannot be read.
    bool RestoreForms(const HtmlDocument& page);

    // The maximum points of every question by ident; returns their sum.
    int32_t CollectMaxScores(QHash<QString, int32_t>& maxScores) const;
    // Adds the counts of the course score (none: not rated) to the record
    // and grades it: by the database's outcomes, else by the standard bands.
    // A faulty grade condition shows its message and throws CConditionError.
    void ComputeScoreStatistics(const CCourseScore* courseScore, CScoreStatistics& statistics) const;
    // The outcomes' ratings, else "0 (NA)" and the standard bands; a grade
    // index is a position in this list.
    void GetGradeNames(QStringList& names) const;

    XmlDocument document;
    uint16_t version = 100;
    bool modified = false;
    QString path;
    std::map<QString, std::unique_ptr<CResultQA>> results;

private:
    // Item elements and global feedback by ident (the first in document
    // order), so that evaluating a page does not search the whole document
    // for every form and every condition. A hit is checked against the tree
    // (still in this document, same ident); a miss asks the document itself
    // and renews the tables when that finds something, so changes made
    // through the document directly are seen.
    mutable QHash<QString, XmlNode> m_itemIndex;
    mutable QHash<QString, XmlNode> m_feedbackIndex;
    mutable XmlDocument m_indexedDocument;
    // The first lookup in a document, which walked to its element without
    // the tables.
    struct WalkedLookup
    {
        XmlDocument document;
        bool feedback = false;
        QString ident;
        XmlNode element;
    };
    mutable WalkedLookup m_walkedLookup;
    int m_scopeDepth = 0;
    mutable bool m_indexRenewedInScope = false;

private:
    bool loadFileInto(const QString& filePath);
    XmlNode lookup(bool feedback, const QString& ident) const;
    void rebuildIndex() const;
    // An evaluation does not change the document: while one runs, tables
    // renewed during it are complete, so a miss needs no further search.
    class EvaluationScope;
    friend class EvaluationScope;

    void writeItemLines(const XmlNode& element, QString& text) const;
    // The markup the item writes into an empty element; for an element, that
    // of the item read from it: equal texts mean equal content.
    QString itemContent(CItemQA& item);
    QString itemContent(const XmlNode& element);
};
