#pragma once

#include "model/formatter/tag.h"

#include <QString>

#include <memory>
#include <vector>

using TagList = std::vector<std::unique_ptr<CTag>>;

// One topic of an input: its tags (the first is the topic tag) and what the
// topic entry made of them.
class CTopic
{
public:
    TagList& Tags() { return m_tags; }
    const TagList& Tags() const { return m_tags; }
    // The topic tag, or null for a topic without tags.
    CTag* GetFirstTag() const { return m_tags.empty() ? nullptr : m_tags.front().get(); }

    QString title;
    QString sourceName;
    QString key;
    QString condition;
    QString outputKind;
    QString path;
    int level = 0;
    int docIndex = -1;
    int line = 0;

private:
    TagList m_tags;
};
