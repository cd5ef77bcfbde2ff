#pragma once

// Writes the questions of a question database as an IMS QTI 1.2 (ASI)
// document, for learning systems that read that standard. Single choice,
// multiple choice, gap text and selection questions are written; every other
// type is left out. Groups give no element of their own: all questions become
// children of the root, in document order.
//
// Each question's texts are turned into HTML by the question formatter, so
// the file shows what the program's own pages show, and written as XHTML,
// each "mattext" well-formed on its own. Scoring is written as QTI response
// conditions that a reader of the standard scores as the question's own
// logic does, up to the question's points: the automatic logic as the right
// answers giving the points, hand-written logic condition by condition
// (qti_logic.h). Hand-written logic QTI cannot express is written as the
// automatic logic and reported (SimplifiedItems); a gap whose condition has
// no QTI form is written as it stands and reported (UnscoredGaps), since no
// peer can score it.

#include "framework/xml/xml_dom.h"
#include "model/questions/database_qa.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CFormatterQA;
class CItemQA;

class CQtiExport
{
public:
    // A gap of a gap-text question that was written without a condition a
    // peer can score.
    struct UnscoredGap
    {
        QString title;     // the question's title
        int gapNumber = 0; // the number of its placeholder, from 1
        bool operator==(const UnscoredGap&) const = default;
    };

    enum class Outcome {
        Written,     // the file holds every exported question
        NoSourceRoot, // the database has no "questestinterop" root; nothing written
        NoQuestions, // no question of an exported type; nothing written
        SaveFailed,  // the file could not be written (the person was told); an old one stays as it was
    };

    // Neither object is owned; both must outlive the export.
    CQtiExport(const CDatabaseQA& source, CFormatterQA& formatter);

    // Writes the file, replacing an existing one atomically; a failed save
    // is shown to the person with the path (the database's save). A
    // selection field whose right entry names no entry throws
    // std::invalid_argument before anything is written.
    bool Export(const QString& path);

    Outcome GetOutcome() const { return m_outcome; }
    // Questions written by the last export.
    int GetQuestionCount() const { return m_questionCount; }
    const QList<UnscoredGap>& GetUnscoredGaps() const { return m_unscoredGaps; }
    // Titles of the questions whose hand-written logic was written as the
    // automatic logic's scoring.
    const QStringList& GetSimplifiedItems() const { return m_simplifiedItems; }

    // ---- The steps the item writers use.

    // A group (or the root): its child items in order; a question: written.
    void WriteItems(const XmlNode& node);
    // One question; false for a type that is not exported.
    bool WriteItem(const XmlNode& element);
    // The item's "item" element under the root, with its time limit.
    void WriteItemElement(const CItemQA& item);
    // "presentation/flow/material/mattext" with the HTML of the question text.
    void WritePresentationText(const QString& text);
    XmlElement WriteResponseLabel(const XmlNode& parent, int index, const QString& answer);
    // "material/mattext" (the text's HTML as XHTML) under the parent.
    void WriteMaterial(const XmlNode& parent, const QString& text);
    // "material/mattext" holding a piece of XHTML as it is.
    void WriteXhtmlMaterial(const XmlNode& parent, const QString& xhtml);
    // The item's "resprocessing" with its score variable, whose largest value
    // is the question's points; it becomes current.
    void BeginResprocessing(uint32_t maxScore);
    // A condition on the current response: "varequal" of the value (inside
    // "not" when negated), the points added when above 0, and with a label
    // the feedback "response_<label>".
    XmlElement WriteRespCondition(int value, uint32_t points, bool negated, const QString& label,
                                  const QString& feedbackReference);
    // "displayfeedback" in the condition and the item's "itemfeedback" with
    // the HTML of the database's global feedback the reference names.
    void WriteFeedback(const XmlNode& respcondition, const QString& label, const QString& feedbackReference);
    // The same with the feedback's text itself.
    void WriteFeedbackText(const XmlNode& respcondition, const QString& label, const QString& text);
    // The automatic logic of a choice question: all answers as their right
    // flags say give the points, with each answer's feedback.
    void WriteSingleChoiceResprocessing(const QList<bool>& right, uint32_t points);
    void WriteMultipleChoiceResprocessing(const QList<bool>& right, uint32_t points);
    // A question whose hand-written logic was written as the automatic one.
    void AddSimplifiedItem(const QString& title) { m_simplifiedItems.append(title); }

    // A "respcondition" under the current resprocessing.
    XmlElement AppendRespCondition(bool continueWalk = true);
    // A condition term ("varequal", "vargte", ...) on the response under the parent.
    static XmlElement AppendTerm(const XmlNode& parent, const QString& name, const QString& respident,
                                 const QString& value);
    // The score step of a condition: the points added.
    static void AppendScore(const XmlNode& condition, uint32_t points);
    // A "response_str" choosing one of the entries, each a "response_label"
    // whose ident is its index, holding the entry's text as it stands.
    static void AppendChoiceResponse(const XmlNode& flow, const QString& ident, const QStringList& entries);
    // The question text as a normal paragraph in HTML.
    QString Html(const QString& text);
    // The database's global feedback text for a reference, looked up once
    // per export: a text the database lacks would otherwise be searched for
    // through the whole document at every question.
    QString FeedbackText(const QString& reference);
    // The current item's "presentation/flow".
    XmlElement Flow() const;
    const QString& ResponseIdent() const { return m_responseIdent; }
    void AddUnscoredGap(const QString& title, int gapNumber) { m_unscoredGaps.append({title, gapNumber}); }

    // "P0Y0M<days>DT<hh>H<mm>M<ss>S" for a time limit in seconds.
    static QString FormatDuration(int32_t seconds);

private:
    const CDatabaseQA& m_source;
    CDatabaseQA m_output;
    CFormatterQA& m_formatter;
    QString m_responseIdent;
    XmlElement m_root;
    XmlElement m_item;
    XmlElement m_resprocessing;

    Outcome m_outcome = Outcome::Written;
    int m_questionCount = 0;
    QList<UnscoredGap> m_unscoredGaps;
    QStringList m_simplifiedItems;
    // The same feedback and entry texts come back in every question; the
    // formatter turns equal texts into equal HTML.
    QHash<QString, QString> m_html;
    QHash<QString, QString> m_feedbackTexts;
};
