#pragma once

#include "model/formatter/ad_input.h"
#include "model/formatter/topic.h"

#include <QString>
#include <QStringView>

#include <vector>

// A tag waiting for the declaration line that fills (or just follows) it.
struct CSrcItem
{
    int sourceKind = 0;
    int fieldCount = 0;
    CTag* tag = nullptr;
    bool topicTag = false;
    // For a tag opened by a second name after a comma: the tag whose
    // paragraph entry maps its fields onto this one.
    const CTag* ownTag = nullptr;
};

// The state of one "@"-tagged input while the formatter reads it.
class CSrcInput : public CAdInput
{
public:
    enum Kind { PlainText = 4 };

    void SetKind(int kind);
    int Kind() const { return m_kind; }

    // Where the text of a line starts after its comment decoration.
    static qsizetype SkipCommentPrefix(QStringView line);
    // A "@doc" title: leading blanks and a trailing run of tab, CR, LF,
    // blank and "*" removed, upper-cased.
    static QString TrimCommentLine(QStringView text);

    // Fills the tag's missing fields from the declaration at pos (Part of the
    // source declarations); 0 or a message number. pos moves on.
    static int ParseDeclaration(CTag& tag, QStringView declaration, qsizetype& pos, int sourceKind, bool currentLine);

    // Appends one line (trailing blanks dropped, then a line feed) to the
    // pending tag's text.
    void AppendTagLine(QStringView line);
    // Makes a tag line the pending tag; its text starts with the rest of the line.
    void BeginTag(const QString& name, int column, const QString& second, QStringView rest, bool topicTag,
                  bool implied);
    // Clears the state of a topic (the tag lists stay for the engine).
    void EndTopic();

    bool inDoc = false;
    bool topicBegun = false;
    bool tagPending = false;
    bool collecting = false;
    bool skipping = false;
    bool pendingImplied = false; // the pending tag belongs to the implied topic ("@@")
    bool pendingIsTopicTag = false;

    QString tagText;
    QString pendingName;
    int pendingLine = 0;
    int pendingColumn = 0;
    QString secondName;
    QString topicCondition;

    TagList mainTags;
    TagList impliedTags;
    std::vector<CSrcItem> mainItems;
    std::vector<CSrcItem> impliedItems;

private:
    int m_kind = 0;
};
