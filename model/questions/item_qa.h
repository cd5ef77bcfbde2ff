#pragma once

// The question item: what every question type shares, and the contract the
// types fill in (exchange with the "item" element, formatter source, answers
// read from and shown in a page, evaluation, texts, automatic logic).

#include "framework/xml/xml_dom.h"
#include "framework/xml/xml_exchange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class CDatabaseQA;
class CResultQA;
class HtmlDocument;
class HtmlElement;

// One scoring condition.
struct CRespRec
{
    QString expression;  // an expression, or UNANSWERED, INCOMPLETE, OTHER
    QString feedbackRef; // "#ident": global feedback; else an item feedback ident
    uint32_t score = 0;
    bool continueWalk = false; // false: the walk stops when this condition holds

    static CRespRec CRespRecInit(const QString& expression, const QString& feedbackRef, uint32_t score,
                                 bool continueWalk);
    void Exchange(CXmlExchange& x);
    bool operator==(const CRespRec&) const = default;
};

// One feedback text of an item.
struct CFeedback
{
    QString ident;
    QString text; // HTML; "{FC}", "{FF}", "{FT}" are filled in by the evaluation
    QString cssClass;

    void Exchange(CXmlExchange& x);
    bool operator==(const CFeedback&) const = default;
};

class CItemQA
{
public:
    // Question type numbers.
    enum Type : uint32_t {
        SingleChoice = 1, MultiChoice = 2, GapText = 3, ComboBox = 4, FreeText = 5, ImageSwitch = 6,
        Unscramble = 8, Matrix = 9, Table = 10,
    };

    CItemQA() = default;
    virtual ~CItemQA() = 0;
    CItemQA(const CItemQA&) = delete;
    CItemQA& operator=(const CItemQA&) = delete;

    // Fills a new question from a template element (null: none): score,
    // text, hint; the automatic-logic flag becomes set in any case.
    virtual void ReadContent(const XmlNode& templateElement);
    // Exchanges the item with its "item" element in the exchange's direction.
    virtual void Exchange(CXmlExchange& x);
    // Writes the item into its element below the parent (found by ident,
    // made when missing); false without a parent.
    bool SaveToDatabase(const XmlNode& parent);
    // Appends the item's "@qa" formatter source.
    virtual void WriteSource(QString& text) const;
    // Puts the result's records back into the item's form and shows its feedback.
    virtual bool ShowAnswers(const HtmlDocument& page, const CResultQA& result) const;
    // Appends one record per answer element of the item's form.
    virtual bool ReadAnswers(const HtmlDocument& page, CResultQA& result) const;
    // Walks the conditions, fills the result's feedback, shows it in the page
    // and returns the points reached. The database (may be null) gives the
    // global feedback.
    virtual int Evaluate(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const;
    // Adds the translatable texts not yet in the list.
    virtual void CollectTexts(QStringList& texts) const;
    // Replaces texts found among the keys by the value of the same index;
    // the outcome of the last replacement tried.
    virtual bool TranslateTexts(const QStringList& keys, const QStringList& values);
    // Regenerates the conditions from the answers; false: no automatic logic.
    virtual bool BuildConditions();
    // Sets the result's records to the right answers; false: no solution.
    virtual bool FillSolution(CResultQA& result) const;

    void DeleteConditions() { conditions.clear(); }
    // The page's form whose id or name is the ident; message 4001 when missing.
    HtmlElement FindFormElement(const HtmlDocument& page) const;

    QString title;
    QString ident;
    int32_t duration = 60;
    uint32_t score = 1;
    bool automaticLogic = false;
    uint32_t type = 0;
    uint32_t version = 1;
    QString text;
    QString hint;
    QList<CRespRec> conditions;
    QList<CFeedback> feedback;

protected:
    // The container line that most types begin their source with.
    void WriteContainer(QString& out) const;
    void AddCondition(const QString& expression, const QString& ref, uint32_t score = 0, bool continueWalk = false);
    // Adds the text when no equal text is in the list yet.
    static void CollectText(QStringList& texts, const QString& text);
    static bool TranslateText(const QStringList& keys, const QStringList& values, QString& text, bool& last);
    // Runs the walk of the conditions over the records as they stand.
    int EvaluateConditions(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const;
};

// The item element's children of one name, in document order.
QList<XmlNode> ChildElements(const XmlNode& parent, const QString& name);
// Removes every child element of that name.
void RemoveChildElements(const XmlNode& parent, const QString& name);

// Exchanges a list of records with the children of one name of the
// exchange's base node, each child through its own exchange. Save: the old
// children are removed and one is appended per record; load: one record is
// appended per child, in document order.
template <class T, class ExchangeOne>
void ExchangeRecords(CXmlExchange& x, const QString& name, QList<T>& records, ExchangeOne exchangeOne);

// A free function of the model, used by the text translation of the items:
// false for an empty text; otherwise the first key equal to the text
// (exactly) replaces it by the value of the same index.
bool LookupParallelText(const QStringList& keys, const QStringList& values, QString& text);

template <class T, class ExchangeOne>
void ExchangeRecords(CXmlExchange& x, const QString& name, QList<T>& records, ExchangeOne exchangeOne)
{
    const XmlNode parent = x.GetNode();
    if (x.IsSaving()) {
        RemoveChildElements(parent, name);
        for (T& record : records) {
            x.CreateChild(name);
            CXmlExchange one(x.GetCurrentNode(), true);
            exchangeOne(one, record);
        }
    } else {
        for (const XmlNode& element : ChildElements(parent, name)) {
            T record;
            CXmlExchange one(element, false);
            exchangeOne(one, record);
            records.append(record);
        }
    }
}
