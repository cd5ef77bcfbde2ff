#pragma once

#include "model/questions/item_qa.h"

// One answer of a choice question.
struct CItemChoiceQA
{
    QString text;
    bool right = false;
    bool operator==(const CItemChoiceQA&) const = default;
};

// Single and multiple choice: a list of answers with their right flags.
class CChoiceQA : public CItemQA
{
public:
    CChoiceQA() { type = SingleChoice; }

    void ReadContent(const XmlNode& templateElement) override;
    void Exchange(CXmlExchange& x) override;
    // Radio buttons unless the type is 2 (check boxes).
    void WriteSource(QString& text) const override;
    void CollectTexts(QStringList& texts) const override;
    bool TranslateTexts(const QStringList& keys, const QStringList& values) override;
    bool FillSolution(CResultQA& result) const override;

    QList<CItemChoiceQA> answers;

protected:
    void ReadAnswerElements(const XmlNode& parent);
};

class CSingleChoiceQA : public CChoiceQA
{
public:
    bool BuildConditions() override;
};

class CMultiChoiceQA : public CChoiceQA
{
public:
    bool BuildConditions() override;
};
