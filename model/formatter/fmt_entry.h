#pragma once

#include "model/formatter/condition.h"
#include "model/formatter/pattern.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One entry of a format list: its text slots, where it was defined, and the
// external formatter library it names.
class CFmtBase
{
public:
    explicit CFmtBase(int slotCount) : m_slots(slotCount), m_set(slotCount, false) {}
    virtual ~CFmtBase() = default;
    CFmtBase(const CFmtBase&) = delete;
    CFmtBase& operator=(const CFmtBase&) = delete;

    // The slot's text; an empty text past the last slot.
    QString GetText(int slot) const;
    bool HasText(int slot) const { return slot >= 0 && slot < m_set.size() && m_set[slot]; }
    // Sets a slot once; a second time throws CAdException 28232.
    void SetText(int slot, const QString& text);
    // Replaces a slot's text without the check (chosen conditional texts).
    void ReplaceText(int slot, const QString& text);

    virtual bool Matches(const CMatchKey& key);
    // The name lookups find the entry by (compared without regard to case),
    // or null for an entry without one. An entry that matches a key always
    // has the key's name.
    virtual const QString* LookupName() const { return nullptr; }
    // Called when the entry is closed: 0 or a message number.
    virtual int Validate() { return 0; }

    // Passes the field text through the entry's external formatter library.
    // Such libraries are never loaded here: the result is false, the output
    // stays as it was, and the first attempt of each entry is reported.
    bool CallFormatter(QString& output, const QString& field);

    int fileIndex = -1;
    int line = 0;
    QString formatterLibrary;

private:
    QStringList m_slots;
    QList<bool> m_set;
    bool m_libraryReported = false;
};

// A conditional format text ("formatif", and "format" after one).
struct COutIf
{
    std::unique_ptr<CExprIf> condition; // may be null
    QString text;
};

// An entry of a tag-keyed list.
class CFmtTag : public CFmtBase
{
public:
    using CFmtBase::CFmtBase;
    bool Matches(const CMatchKey& key) override;
    const QString* LookupName() const override { return &tagName; }

    QString tagName;
    int fieldCount = -1;
    std::vector<COutIf> outIfs;
    std::unique_ptr<CExprIf> condition;

private:
    QString m_baseFormat;
    bool m_baseSaved = false;
};

class CFmtFile : public CFmtBase
{
public:
    enum Slot { Pre = 0, Post = 1 };
    CFmtFile() : CFmtBase(2) {}
    const QString* LookupName() const override { return &name; }
    QString name;
};

class CFmtTopic : public CFmtTag
{
public:
    enum Slot { Pre = 0, Post = 1 };
    CFmtTopic() : CFmtTag(2) {}
    int level = 0;
    Pattern namePattern;
    Pattern contextPattern; // count 0: none
    QString outputKind;
    int extra = 0;
    QStringList order;
    int sourceKind = 0;
};

// A named map of a paragraph entry: up to six pattern elements.
struct CFmtMap
{
    QString name;
    std::array<PatternElement, 6> elements;
    int count = 0;
};

class CFmtPara : public CFmtTag
{
public:
    enum Slot { Format = 0, Pre = 1, Post = 2 };
    CFmtPara() : CFmtTag(3) {}
    const CFmtMap* FindMap(const QString& name) const;
    int level = 0;
    int restFlag = 0;
    bool merge = true;
    int sourceKind = 0;
    std::vector<CFmtMap> maps;
};

class CFmtText : public CFmtTag
{
public:
    enum Slot { Format = 0, Pre = 1, Post = 2 };
    CFmtText() : CFmtTag(3) {}
};

class CFmtDiagram : public CFmtTag
{
public:
    enum Slot { Format = 0, Pre = 1, Post = 2, FormatFirst = 3, FormatLast = 4 };
    CFmtDiagram() : CFmtTag(5) { fieldCount = 6; }
    QString itemTag;
    QStringList cancelIfPresent;
};

class CFmtConst : public CFmtBase
{
public:
    CFmtConst() : CFmtBase(1) {}
    const QString* LookupName() const override { return &name; }
    QString name;
};

class CFmtExt : public CFmtBase
{
public:
    enum Kind { C = 1, Bas = 2, Asm = 3, Txt = 4, Generic = 5 };
    CFmtExt() : CFmtBase(0) {}
    int Validate() override;
    QString extension;
    int kind = 0;
    QChar commentChar;
    QChar lineContinuation;
};

struct CTokenRecord
{
    QChar character;
    QString replacement;
    int context = 0; // 0 "body", 1 "example"
};

class CFmtToken : public CFmtBase
{
public:
    CFmtToken() : CFmtBase(0) {}
    int Validate() override;
    bool IsSpecial(QChar c) const { return m_special.contains(c); }
    // The replacement for the context, else for context 0; reports 28292
    // and gives an empty text when there is none.
    QString GetReplacement(QChar c, int context) const;

    QString headText;
    QString highCharMask;
    std::vector<CTokenRecord> records;

private:
    QString m_special;
};

class CFmtDep : public CFmtTag
{
public:
    CFmtDep() : CFmtTag(0) {}
    QString fileName;
};

class CFmtHHP : public CFmtTag
{
public:
    CFmtHHP() : CFmtTag(1) {}
    QString name;
};
