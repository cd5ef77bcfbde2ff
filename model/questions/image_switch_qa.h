#pragma once

#include "model/questions/item_qa.h"

// One picture of an image selection: entry 0 is the picture shown before
// any choice; entries 1.. are the choosable regions.
struct CItemAreaQA
{
    QString source;
    QString shape;
    QString coords;
    bool right = false;
    bool operator==(const CItemAreaQA&) const = default;
};

// Image selection: the answer is which picture the page shows (element "I"
// + ident), not a form.
class CImageSwitchQA : public CItemQA
{
public:
    CImageSwitchQA() = default;

    void Exchange(CXmlExchange& x) override;
    void WriteSource(QString& text) const override;
    bool ShowAnswers(const HtmlDocument& page, const CResultQA& result) const override;
    bool ReadAnswers(const HtmlDocument& page, CResultQA& result) const override;
    bool BuildConditions() override;

    QList<CItemAreaQA> areas;
};
