#pragma once

// The exam's material table: what the learners need at hand (a calculator, a
// table book), gathered from the "material" lists of the exam's questions,
// one entry per ident and the largest count asked for.

#include "framework/xml/xml_dom.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CMaterialList
{
public:
    // Takes the "item" children of a question's "material" element in
    // order. An ident already in the table (compared without regard to case)
    // keeps its name and takes the larger count; a new one is appended with
    // the item's text and count (missing or unreadable counts are 0).
    void Collect(const XmlNode& material);
    // One line "@qmMatTab <ident>|<count>|<name>" per entry, in table order.
    QString GetSource() const;

    bool IsEmpty() const { return m_idents.isEmpty(); }
    qsizetype GetCount() const { return m_idents.size(); }
    const QStringList& Idents() const { return m_idents; }
    const QStringList& Names() const { return m_names; }
    const std::vector<uint16_t>& Counts() const { return m_counts; }

private:
    QStringList m_idents;
    QStringList m_names;
    std::vector<uint16_t> m_counts;
};
