#pragma once

// A learner's answers to one question and the outcome of their evaluation,
// with the fixed archive layout in which the user data store keeps them.

#include "platform/archive/archive_object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ArchiveClassRegistry;
class CArchive;
class HtmlDocument;
class XmlNode;

// One answer element of a question (a box, a gap, a list, an area, a text).
class CResultRec : public CObject
{
public:
    CResultRec() = default;
    // Answered when the value is not empty.
    CResultRec(const QString& ident, const QString& value);
    // "1" or "0"; answered when the state is set.
    static CResultRec CResultRecBool(const QString& ident, bool state);

    void SetCheck(bool state);
    // The number as decimal text; always answered.
    void SetIndex(int32_t index);

    // The value prepared for reading a number: trailing white space cut and
    // the character that ends the number swapped between "," and ".".
    QString GetNumberText() const;
    // The value as a number; 0 unless the whole value reads as one.
    double GetDouble() const;
    bool IsNumber() const;

    ArchiveClass GetArchiveClass() const override { return {"CResultRec", 1}; }
    void Serialize(CArchive& ar) override;

    QString ident;
    QString value;
    bool answered = false;
};

// The evaluation of one question: score, retries, feedback, answer records.
class CResultQA : public CObject
{
public:
    // A result made by the archive before loading: type -1.
    CResultQA() = default;
    CResultQA(const QString& itemIdent, int32_t itemType);

    // The first record with exactly this ident; null when there is none.
    CResultRec* FindRec(const QString& ident) const;
    // Appends a copy of the record.
    CResultRec& AddRec(const CResultRec& rec);
    bool HasAnsweredRec() const;

    // The question's feedback block ("H" + item ident) shows the feedback
    // text with the feedback class; false when the page has no such block.
    bool ShowFeedback(const HtmlDocument& page) const;

    // Appends "item" (ident, type, score, retries) holding "outcomes" with
    // one "outcome" per record and "feedback" to the element.
    void SaveXml(const XmlNode& parent) const;
    // Reads such an "item": the type is not stored there and stays as it
    // is; numbers that do not read are 0.
    void ReadXml(const XmlNode& item);

    ArchiveClass GetArchiveClass() const override { return {"CResultQA", 2}; }
    // Retries are written clamped to 0..65535; records are read only when
    // the stored retries lie in that range.
    void Serialize(CArchive& ar) override;

    int32_t itemType = -1;
    QString itemIdent;
    int32_t score = 0;
    int32_t retries = 0;
    QString feedbackText;
    QString feedbackClass;
    std::vector<std::shared_ptr<CResultRec>> records;
};

// Makes both classes known to the registry for loading.
void RegisterResultClasses(ArchiveClassRegistry& registry);
// A registry holding only these two classes.
const ArchiveClassRegistry& ResultClassRegistry();
