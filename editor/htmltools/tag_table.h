#pragma once

// The pretty printer's table of known HTML element kinds (102 entries) and
// the five defaults for everything else. Lookup ignores letter case. Records
// made during a formatting run belong to the table and die with it.

#include "editor/htmltools/tag_info.h"

#include <QString>
#include <QStringView>

#include <deque>
#include <span>

class CTagTable
{
public:
    enum class Default { Comment, Directive, ScriptBlock, Unlisted, Prefixed };

    CTagTable() = default;
    CTagTable(const CTagTable&) = delete;
    CTagTable& operator=(const CTagTable&) = delete;

    // The entry whose name equals the name, case ignored; none otherwise.
    static const CTagInfo* Lookup(QStringView name);
    static const CTagInfo& DefaultRecord(Default which);
    static std::span<const CTagInfo> Entries();

    // A copy of a default with the name, owned by the table.
    const CTagInfo& AddRecord(Default which, const QString& name);

private:
    std::deque<QString> m_names;
    std::deque<CTagInfo> m_records;
};
