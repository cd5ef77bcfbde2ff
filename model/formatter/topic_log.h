#pragma once

#include "model/formatter/topic.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class CAutoDoc;

// All topics of the parsed text in creation order, the document titles and
// input names, the key index and the output table.
class CTopicLog
{
public:
    enum AddFlags { ReplaceDuplicate = 1, RenameDuplicate = 2 };

    explicit CTopicLog(CAutoDoc& doc) : m_doc(doc) {}
    virtual ~CTopicLog() = default;

    CAutoDoc& Doc() const { return m_doc; }

    // Removes the topics and the tables; document titles and input names stay.
    void Clear();
    void AddTopic(std::unique_ptr<CTopic> topic, int flags);
    void AddDocTitle(const QString& title) { m_docTitles.append(title); }
    void AddInputName(const QString& name) { m_inputNames.append(name); }
    qsizetype DocTitleCount() const { return m_docTitles.size(); }

    void BuildIndex(bool sortOutput);
    bool IsIndexBuilt() const { return m_indexBuilt; }

    // Binary search of the key index, ignoring case.
    CTopic* FindTopic(const QString& key) const;
    // Linear search of the topic list, ignoring case; reports 28296 when missing.
    CTopic* FindTopicByName(const QString& key) const;

    // Index -1 is the last one; an empty text when out of range.
    QString GetDocTitle(qsizetype index) const;
    QString GetInputName(qsizetype index) const;

    const std::vector<std::unique_ptr<CTopic>>& Topics() const { return m_topics; }
    const std::vector<CTopic*>& OutputTable() const { return m_output; }

private:
    CAutoDoc& m_doc;
    std::vector<std::unique_ptr<CTopic>> m_topics;
    QStringList m_docTitles;
    QStringList m_inputNames;
    std::vector<CTopic*> m_keyIndex;
    std::vector<CTopic*> m_output;
    bool m_indexBuilt = false;
    QHash<QString, int> m_keyCounts; // how many topics of the list carry each key
};
