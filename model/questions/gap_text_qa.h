#pragma once

#include "model/questions/item_qa.h"

// One gap of a gap text.
struct CItemGapTextQA
{
    enum Kind : uint32_t { Text = 0, TextNoCase = 1, Number = 2, Expression = 3, List = 4 };

    uint32_t ident = 0;
    uint32_t kind = Text;
    // Kind 0/1: the right text; 2/3: a condition; 4: entries separated by
    // ";" followed by the number of the right entry.
    QString answer;
    uint32_t width = 3;
    bool operator==(const CItemGapTextQA&) const = default;
};

// Gap text: a text with the places "{1}", "{2}", ... of its gaps.
class CGapTextQA : public CItemQA
{
public:
    void ReadContent(const XmlNode& templateElement) override;
    void Exchange(CXmlExchange& x) override;
    void WriteSource(QString& text) const override;
    void CollectTexts(QStringList& texts) const override;
    bool TranslateTexts(const QStringList& keys, const QStringList& values) override;
    bool BuildConditions() override;
    // One record per gap, in gap order: the field of gap i is the one with
    // the id ident + "_G" + i (the first answered one when the gap text
    // names a gap twice), wherever it stands in the page. Fields without
    // such an id (pages written before fields carried their gap number)
    // fill the gaps still missing in page order.
    bool ReadAnswers(const HtmlDocument& page, CResultQA& result) const override;

    // The condition term of gap number (from 1); empty for an empty answer
    // or an unknown kind; with negate, "~" in front.
    QString GetGapCondition(qsizetype gapNumber, bool negate) const;
    // The gap text with every placeholder replaced by its field or list tag;
    // both carry the gap's number.
    QString ExpandGapText() const;

    QString gapText;
    uint32_t wizardMode = 0; // 1: one feedback per wrong gap
    QList<CItemGapTextQA> gaps;
};
