#pragma once

#include "model/questions/item_qa.h"

// Free text: an answer in a text area; without conditions an evaluation
// shows the model answer as a hint.
class CFreeTextQA : public CItemQA
{
public:
    void Exchange(CXmlExchange& x) override;
    void WriteSource(QString& text) const override;
    int Evaluate(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const override;
    void CollectTexts(QStringList& texts) const override;
    bool TranslateTexts(const QStringList& keys, const QStringList& values) override;
    bool BuildConditions() override;

    uint32_t height = 5; // text lines of the answer field
    QString modelAnswer;
};
