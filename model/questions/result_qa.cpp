/*
 * Keeps a learner's answer records and evaluation for one question and converts them to and from
 * the binary archive and an XML "item" element. CResultRec holds one ident/value pair with an
 * answered flag; its number accessors hand the value to AnswerNumber. CResultQA owns its records
 * through shared pointers, searches and appends them, and writes its feedback into a page. Each
 * Serialize writes and reads its fields in the same order. ResultClassRegistry builds, on first
 * use, a registry holding just these two classes.
 */
#include "model/questions/result_qa.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/answer_number.h"
#include "model/questions/page_access.h"
#include "platform/archive/archive.h"

#include <algorithm>

CResultRec::CResultRec(const QString& ident_, const QString& value_)
    : ident(ident_), value(value_), answered(!value_.isEmpty())
{
}

CResultRec CResultRec::CResultRecBool(const QString& ident, bool state)
{
    // The empty value makes the constructor set answered to false; SetCheck then overwrites both
    // the value and the flag.
    CResultRec rec(ident, QString());
    rec.SetCheck(state);
    return rec;
}

void CResultRec::SetCheck(bool state)
{
    value = state ? QStringLiteral("1") : QStringLiteral("0");
    // An unchecked state stores "0" but is not answered. The value-based constructor would count a
    // "0" value as answered.
    answered = state;
}

void CResultRec::SetIndex(int32_t index)
{
    value = QString::number(index);
    answered = true;
}

QString CResultRec::GetNumberText() const
{
    return AnswerNumber::NumberText(value);
}

double CResultRec::GetDouble() const
{
    double result = 0;
    // When the read fails, 0.0 is returned whatever ReadDouble left in result.
    return AnswerNumber::ReadDouble(value, &result) ? result : 0.0;
}

bool CResultRec::IsNumber() const
{
    return AnswerNumber::IsNumber(value);
}

void CResultRec::Serialize(CArchive& ar)
{
    // Fields go in the order ident, value, answered as one byte; loading reads the same order. Any
    // byte other than 0 counts as answered.
    if (ar.IsStoring()) {
        ar.WriteString(ident);
        ar.WriteString(value);
        ar.WriteByte(answered ? 1 : 0);
    } else {
        ident = ar.ReadString();
        value = ar.ReadString();
        answered = ar.ReadByte() != 0;
    }
}

CResultQA::CResultQA(const QString& ident, int32_t type) : itemType(type), itemIdent(ident)
{
}

CResultRec* CResultQA::FindRec(const QString& ident) const
{
    for (const auto& rec : records) {
        // Null entries are skipped, and the first match wins, so later records with the same ident
        // are not found here. The pointee lives on the heap, so the pointer survives vector
        // growth.
        if (rec && rec->ident == ident)
            return rec.get();
    }
    return nullptr;
}

CResultRec& CResultQA::AddRec(const CResultRec& rec)
{
    // The copy is its own heap object, so the returned reference stays valid when later AddRec
    // calls reallocate the vector.
    records.push_back(std::make_shared<CResultRec>(rec));
    return *records.back();
}

bool CResultQA::HasAnsweredRec() const
{
    return std::any_of(records.begin(), records.end(), [](const auto& r) { return r && r->answered; });
}

bool CResultQA::ShowFeedback(const HtmlDocument& page) const
{
    // Example: item ident "q7" targets the page element "Hq7".
    return SetElementInnerHtml(page, QStringLiteral("H") + itemIdent, feedbackText, &feedbackClass);
}

void CResultQA::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(itemIdent);
        ar.WriteString(feedbackText);
        ar.WriteString(feedbackClass);
        ar.WriteInt32(score);
        // Readers take the records only after retries in 0..65535.
        ar.WriteInt32(std::clamp<int32_t>(retries, 0, 65535));
        ar.WriteObjectArray(records);
    } else {
        // The archive does not hold the type, so a loaded result carries -1 like a
        // default-constructed one.
        itemType = -1;
        itemIdent = ar.ReadString();
        feedbackText = ar.ReadString();
        feedbackClass = ar.ReadString();
        score = ar.ReadInt32();
        retries = ar.ReadInt32();
        // Cleared before reading, so an object loaded twice keeps none of its earlier records.
        records.clear();
        // True only when the upper 16 bits are zero, i.e. retries in 0..65535. A stored -1 (all
        // bits set) or 65536 leaves the record array unread and records empty.
        if ((uint32_t(retries) & 0xFFFF0000u) == 0) {
            auto loaded = ar.ReadObjectArray<CResultRec>();
            // A null reference is legal in the layout but stands for no answer.
            for (auto& rec : loaded) {
                if (rec)
                    records.push_back(std::move(rec));
            }
        }
    }
}

void CResultQA::SaveXml(const XmlNode& parent) const
{
    const XmlDocument document = XmlGetOwnerDocument(parent);
    const XmlElement item = XmlCreateElement(document, QStringLiteral("item"));
    XmlSetElementAttribute(item, QStringLiteral("ident"), itemIdent);
    XmlSetElementAttributeInt(item, QStringLiteral("type"), itemType);
    XmlSetElementAttributeInt(item, QStringLiteral("score"), score);
    // Unlike the archive, XML writes retries without clamping.
    XmlSetElementAttributeInt(item, QStringLiteral("retries"), retries);
    XmlAppendChild(parent, item);
    const XmlElement outcomes = XmlAppendChild(item, XmlCreateElement(document, QStringLiteral("outcomes")));
    for (const auto& rec : records) {
        // Null records are left out, so they do not come back from ReadXml.
        if (!rec)
            continue;
        const XmlElement outcome = XmlCreateElement(document, QStringLiteral("outcome"));
        XmlSetElementAttribute(outcome, QStringLiteral("ident"), rec->ident);
        XmlSetElementAttribute(outcome, QStringLiteral("answered"), rec->answered ? QStringLiteral("1") : QStringLiteral("0"));
        XmlSetText(outcome, rec->value);
        XmlAppendChild(outcomes, outcome);
    }
    const XmlElement feedback = XmlCreateElement(document, QStringLiteral("feedback"));
    XmlSetElementAttribute(feedback, QStringLiteral("class"), feedbackClass);
    XmlSetText(feedback, feedbackText);
    XmlAppendChild(item, feedback);
}

void CResultQA::ReadXml(const XmlNode& item)
{
    // Records are not cleared: AddRec appends, so reading into a result that already has records
    // keeps them. Feedback stays as it was when no "feedback" element exists.
    itemIdent = XmlGetAttribute(item, QStringLiteral("ident"));
    score = XmlGetElementAttributeInt(item, QStringLiteral("score"), 0);
    retries = XmlGetElementAttributeInt(item, QStringLiteral("retries"), 0);
    const XmlNodeList outcomes = XmlSelectNodes(item, QStringLiteral("outcomes/outcome"));
    for (int32_t i = 0; i < XmlGetLength(outcomes); ++i) {
        const XmlNode outcome = XmlGetItem(outcomes, i);
        CResultRec rec(XmlGetAttribute(outcome, QStringLiteral("ident")), XmlGetText(outcome));
        // The flag comes from the attribute and overrides the constructor's value-based one, so a
        // missing attribute gives false even when the outcome has text.
        rec.answered = XmlGetAttributeBool(outcome, QStringLiteral("answered"), false);
        AddRec(rec);
    }
    const XmlNode feedback = XmlSelectSingleNode(item, QStringLiteral("feedback"));
    if (!feedback.isNull()) {
        feedbackClass = XmlGetAttribute(feedback, QStringLiteral("class"));
        feedbackText = XmlGetText(feedback);
    }
}

const ArchiveClassRegistry& ResultClassRegistry()
{
    // The inner static registry is filled once, on the first call; the outer static reference only
    // binds to it.
    static const ArchiveClassRegistry& registry = [] () -> const ArchiveClassRegistry& {
        static ArchiveClassRegistry r;
        RegisterResultClasses(r);
        return r;
    }();
    return registry;
}

void RegisterResultClasses(ArchiveClassRegistry& registry)
{
    registry.add<CResultRec>();
    registry.add<CResultQA>();
}
