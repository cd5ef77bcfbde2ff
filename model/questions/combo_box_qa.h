#pragma once

#include "model/questions/item_qa.h"

// Selection question: statements, each with a drop-down list of the same
// choices and one right choice (list index, counted from 1).
class CComboBoxQA : public CItemQA
{
public:
    void ReadContent(const XmlNode& templateElement) override;
    void Exchange(CXmlExchange& x) override;
    void WriteSource(QString& text) const override;
    void CollectTexts(QStringList& texts) const override;
    bool TranslateTexts(const QStringList& keys, const QStringList& values) override;
    bool BuildConditions() override;
    bool FillSolution(CResultQA& result) const override;

    // "eval" of a template element, then its "left" and "right" children.
    void ReadPairs(const XmlNode& element);

    int32_t evaluationMode = 0; // 1: one feedback per wrong list
    QStringList statements;
    QList<int32_t> rightChoices; // one per statement
    QStringList choices;

private:
    void readLeftRight(const XmlNode& element);
};
