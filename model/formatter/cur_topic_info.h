#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

class CAutoDoc;
class CFmtBase;
class CFmtPara;
class CFmtToken;
class CMemStream;
class CTag;
class CTopic;

// Writes topics through their format entries: the expansion of format texts
// with field, topic, list and constant references, escape codes, field-text
// rules and token translation. Derived classes say where the output goes.
class CCurTopicInfoBase
{
public:
    CCurTopicInfoBase(CAutoDoc& doc, const CTopic* topic) : m_doc(doc), m_topic(topic) {}
    virtual ~CCurTopicInfoBase() = default;
    CCurTopicInfoBase(const CCurTopicInfoBase&) = delete;
    CCurTopicInfoBase& operator=(const CCurTopicInfoBase&) = delete;

    // Bytes in the ANSI code page, written unchanged.
    virtual void WriteBytes(const QByteArray& bytes) = 0;
    // A text written unchanged.
    virtual void WriteText(QStringView text) = 0;

    const CTopic* Topic() const { return m_topic; }
    void SetTopic(const CTopic* topic) { m_topic = topic; }

    // Writes a topic; force writes also topics kept for references only.
    void FormatTopic(const CTopic& topic, bool force);
    // Expands a format text for a tag (may be null); entry is the format
    // entry the text belongs to (messages, formatter library).
    void FormatEntry(const QString& text, CFmtBase* entry, const CTag* tag);
    void FormatTopicTag(CFmtBase* entry, int slot, const CTag* tag);
    // Writes field index (from 0) of the tag by the field-text rules of the
    // reference character "$", "#" or "§".
    void WriteField(const CTag& tag, qsizetype index, QChar reference, CFmtBase* entry);
    // Writes one character through the output's token table.
    void WriteChar(char32_t c, int context);
    // Writes the value of the "$!" code at pos (the code letter); pos moves
    // past the code. 0 or a message number.
    int WriteEscapeCode(QStringView text, qsizetype& pos, const CTag* tag);
    // The same expansion into a text.
    QString FormatToText(const QString& text, const CTag* tag, CFmtBase* entry);

    void ReportEntryError(const CFmtBase* entry, int number, const QString& argument = QString());
    void ReportTagError(const CTag* tag, int lineOffset, int number, const QString& argument = QString());

    // Opens a paragraph of the entry for the tag (nesting by level).
    void PushParagraph(CFmtPara& entry, const CTag& tag);
    void CloseParagraphs();

protected:
    CAutoDoc& m_doc;
    const CTopic* m_topic;
    int m_depth = 0;

private:
    struct OpenParagraph
    {
        CFmtPara* entry;
        const CTag* tag;
    };

    void copyChar(QStringView text, qsizetype& i, CFmtBase* entry);
    void writeTagWithParagraph(const CTag& tag, CFmtPara& para);
    CFmtPara* findParagraph(const CTopic& topic, const CTag& tag) const;
    void writeNamedFieldRef(QStringView text, qsizetype& i, CFmtBase* entry);
    void writeTopicRef(QStringView text, qsizetype& i, QChar reference, CFmtBase* entry, const CTag* tag);
    void writeIndexList(QStringView text, qsizetype& i, CFmtBase* entry, const CTag* tag);
    void writeDiagram(QStringView text, qsizetype& i, CFmtBase* entry, const CTag* tag);
    void writeConstantMacro(QStringView text, qsizetype& i, CFmtBase* entry, const CTag* tag, bool inField);
    void writeInlineDirective(QStringView field, qsizetype& k, const CTag& tag);
    void writeTextEntryRef(QStringView field, qsizetype& k, const CTag& tag, CFmtBase* entry);
    void writeValue(const QString& value, bool upper);
    CFmtToken* token();

    // Set while the text of "$!v(...)" or "$!s(...)" is expanded: fields and
    // constants are values there (idents, file names), written exactly as
    // the tag holds them, not author text with markup, escapes and tokens.
    bool m_valueMode = false;
    std::vector<OpenParagraph> m_paragraphs;
    // Characters that failed "<" references of the current field may still
    // scan; past it, "<" is written as text (a field full of unclosed
    // references would otherwise cost the square of its length).
    qsizetype m_angleBudget = 0;
    CFmtToken* m_token = nullptr;
    bool m_tokenLooked = false;
};

// Writes into a memory stream.
class CCurTopicInfo : public CCurTopicInfoBase
{
public:
    CCurTopicInfo(CAutoDoc& doc, const CTopic* topic, CMemStream& stream)
        : CCurTopicInfoBase(doc, topic), m_stream(stream)
    {
    }
    void WriteBytes(const QByteArray& bytes) override;
    void WriteText(QStringView text) override;

private:
    CMemStream& m_stream;
};

// Collects the output in a text; bytes (file inclusion) are dropped.
class CCurTopicInfoString : public CCurTopicInfoBase
{
public:
    CCurTopicInfoString(CAutoDoc& doc, const CTopic* topic, int depth = 0) : CCurTopicInfoBase(doc, topic)
    {
        m_depth = depth;
    }
    void WriteBytes(const QByteArray&) override {}
    void WriteText(QStringView text) override { m_text += text; }
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};
