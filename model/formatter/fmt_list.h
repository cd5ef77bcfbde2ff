#pragma once

#include "model/formatter/fmt_entry.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class CAutoDoc;
class CFmtInput;
class CLineParser;

// The entries of one section kind of the loaded format files, in the order
// of their definition, and the reader of that section's directives.
class CFmtList
{
public:
    CFmtList(CAutoDoc& doc, QString entryPrefix) : m_doc(doc), m_prefix(std::move(entryPrefix)) {}
    virtual ~CFmtList() = default;
    CFmtList(const CFmtList&) = delete;
    CFmtList& operator=(const CFmtList&) = delete;

    // Reads the directives of one section (after its header); 0 or a message
    // number. Pattern and condition errors throw CAdException.
    int ReadSection(CFmtInput& input);
    // Called when a section ends; 0 or a message number.
    virtual int CheckSection() { return 0; }

    void Clear();
    void RemoveEntriesOfFile(int fileIndex);
    const std::vector<std::unique_ptr<CFmtBase>>& Entries() const { return m_entries; }
    // The first entry that matches the key, or null.
    CFmtBase* FindMatchingEntry(const CMatchKey& key) const;
    // The first entry whose lookup name is the name (without regard to
    // case), or null.
    CFmtBase* FindNamed(const QString& name) const;

protected:
    struct Keyword
    {
        const char16_t* name;
        bool needsEntry;
    };
    // The section's directives; the first one is the entry head.
    virtual const std::vector<Keyword>& Keywords() const = 0;
    // Builds the entry of a head (null for heads of a group without an entry
    // of its own) and names its output; 0 or a message number.
    virtual int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry,
                          QString& output) = 0;
    // Handles one directive other than the head; 0 or a message number.
    virtual int ParseDirective(const QString& name, const QString& value, CFmtInput& input) = 0;
    virtual void OnSectionStart() {}

    CFmtBase* Pending() const { return m_pending.get(); }
    void Append(std::unique_ptr<CFmtBase> entry, const CFmtInput& input);
    // Adds an entry made without input (no file, no line).
    void AddEntry(std::unique_ptr<CFmtBase> entry);
    // Drops every entry, leaving a pending one.
    void ClearEntries();
    // The value and the continuation lines, up to a line beginning with ".",
    // ";" or "["; trailing CR, LF and TAB removed.
    static QString ReadBlock(CFmtInput& input, const QString& value, bool withValue = true);
    // Splits at commas; 28222 when the count is outside min..max.
    static int SplitFields(const QString& value, int min, int max, CLineParser& fields);

    CAutoDoc& m_doc;

private:
    // The entries with a lookup name, in list order, by the name case-folded;
    // made again on the first lookup after the entries changed.
    const std::vector<CFmtBase*>* entriesNamed(const QString& name) const;

    std::vector<std::unique_ptr<CFmtBase>> m_entries;
    mutable QHash<QString, std::vector<CFmtBase*>> m_byName;
    mutable bool m_byNameValid = false;

    int AddPending();
    void SkipEntry(CFmtInput& input);
    static bool ParseOutputNames(const QString& output);

    QString m_prefix;
    std::unique_ptr<CFmtBase> m_pending;
    bool m_entryOpen = false;
};

// Base of the tag-keyed lists: shared directive handlers.
class CFmtListTag : public CFmtList
{
public:
    using CFmtList::CFmtList;

protected:
    // "format": slot 0, or an unconditional text after "formatif" texts.
    int SetFormatText(const QString& text);
    // "if" (and the condition of "formatif"); throws CAdException on a bad condition.
    int ParseCondition(const QString& value, std::unique_ptr<CExprIf>* slot);
    int ParseFormatIf(const QString& value, CFmtInput& input);
    // A source kind name to its number (0: not recognised).
    static int ParseSourceKind(const QString& value, bool topicKinds);
    int HandleCommon(const QString& name, const QString& value, CFmtInput& input, bool& handled);
    CFmtTag* PendingTag() const { return static_cast<CFmtTag*>(Pending()); }
};

class CFmtListFile : public CFmtList
{
public:
    explicit CFmtListFile(CAutoDoc& doc) : CFmtList(doc, QStringLiteral(".tag")) {}
    CFmtFile* FindFile(const QString& name) const;

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListTopic : public CFmtListTag
{
public:
    explicit CFmtListTopic(CAutoDoc& doc) : CFmtListTag(doc, QStringLiteral(".tag")) {}
    bool HasTag(const QString& name) const;

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListPara : public CFmtListTag
{
public:
    explicit CFmtListPara(CAutoDoc& doc) : CFmtListTag(doc, QStringLiteral(".tag")) {}

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListText : public CFmtListTag
{
public:
    explicit CFmtListText(CAutoDoc& doc) : CFmtListTag(doc, QStringLiteral(".tag")) {}

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListDiagram : public CFmtListTag
{
public:
    explicit CFmtListDiagram(CAutoDoc& doc) : CFmtListTag(doc, QStringLiteral(".tag")) {}

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListConst : public CFmtList
{
public:
    explicit CFmtListConst(CAutoDoc& doc) : CFmtList(doc, QStringLiteral(".output")) {}

    CFmtConst* FindConstant(const QString& name) const;
    CFmtConst* AddConstant(const QString& name, const QString& value);
    CFmtConst* SetConstant(const QString& name, const QString& value);
    // The value, or the name itself when there is no such constant.
    QString GetConstantValue(const QString& name) const;
    // The value, or an empty text.
    QString LookupConstant(const QString& name) const;
    // Replaces every "$(name)" by the constant's value, expanded in turn.
    // References nested deeper than a fixed depth, and anything after a
    // "$(" without ")", stay as they are.
    QString ExpandConstants(const QString& text) const;

    // The constant macro "$(name[.modifier][=value])" at pos (at "$("); pos
    // moves past ")". Returns 0, 28257 (no result; argument is the rest of
    // the text) or 28268 (out is the name part; argument the name part).
    int ExpandConstantMacro(QStringView text, qsizetype& pos, QString& out, CFmtConst** constant,
                            QString& argument);

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;

private:
    QString expand(QStringView text, int depth, int& budget) const;
};

class CFmtListExt : public CFmtList
{
public:
    explicit CFmtListExt(CAutoDoc& doc) : CFmtList(doc, QStringLiteral(".ext")) {}

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListToken : public CFmtList
{
public:
    explicit CFmtListToken(CAutoDoc& doc) : CFmtList(doc, QStringLiteral(".output")) {}
    int CheckSection() override;
    CFmtToken* FirstToken() const;
    // The value of the last "locale" directive; it changes nothing else.
    const QString& Locale() const { return m_locale; }

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
    void OnSectionStart() override { m_context = 0; }

private:
    int m_context = 0;
    QString m_locale;
};

class CFmtListDep : public CFmtListTag
{
public:
    explicit CFmtListDep(CAutoDoc& doc) : CFmtListTag(doc, QStringLiteral(".output")) {}
    // Takes the collected "file" entries out of the list, in order.
    QStringList TakeFileNames();

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};

class CFmtListHHP : public CFmtListTag
{
public:
    explicit CFmtListHHP(CAutoDoc& doc) : CFmtListTag(doc, QStringLiteral(".output")) {}

protected:
    const std::vector<Keyword>& Keywords() const override;
    int ParseHead(const QString& value, CFmtInput& input, std::unique_ptr<CFmtBase>& entry, QString& output) override;
    int ParseDirective(const QString& name, const QString& value, CFmtInput& input) override;
};
