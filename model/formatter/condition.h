#pragma once

#include "model/formatter/pattern.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class CTag;
class CTopic;
class CTopicLog;

// What a format entry is looked up for: a tag name and field count (-1: any),
// and, while output is written, the topic log, the topic, the tag looked up
// and the tag being written. Without a log no condition is tested.
struct CMatchKey
{
    QString name;
    int fieldCount = -1;
    const CTopicLog* log = nullptr;
    const CTopic* topic = nullptr;
    const CTag* lookedUp = nullptr;
    const CTag* current = nullptr;

    const CTag* CurrentTag() const { return current ? current : lookedUp; }
    const CTag* TopicTag() const;
};

// A node or leaf of a condition tree.
class CTokenBase
{
public:
    virtual ~CTokenBase() = default;
    virtual bool EvalTopic(const CMatchKey& key) const = 0;
    virtual bool EvalSymbols(const QStringList& symbols) const = 0;

    bool negate = false;
};

// An expression node: terms combined strictly from left to right with "|"
// (or) and "&" (and); no operands means true.
class CExprBase : public CTokenBase
{
public:
    enum Operator { None = 0, Or = 1, And = 2 };

    // Parses the condition text. Throws CAdException.
    void Parse(QStringView text);

    bool EvalTopic(const CMatchKey& key) const override;
    bool EvalSymbols(const QStringList& symbols) const override;

protected:
    // A test "name(arguments)", or null when this kind of condition has none.
    virtual std::unique_ptr<CTokenBase> MakeTest(const QString& name, QStringView arguments) = 0;
    virtual std::unique_ptr<CTokenBase> MakeName(const QString& name) = 0;
    virtual std::unique_ptr<CExprBase> NewNode() = 0;

private:
    template <typename Eval> bool evaluate(Eval eval) const;
    void parseFrom(QStringView text, qsizetype& pos);
    std::unique_ptr<CTokenBase> parseTerm(QStringView text, qsizetype& pos);

    std::unique_ptr<CTokenBase> m_left;
    std::unique_ptr<CTokenBase> m_right;
    Operator m_op = None;
    int m_nesting = 0; // parenthesis depth of this node while parsing
};

// A format condition ("if", "formatif"), tested against the topic and tag.
class CExprIf : public CExprBase
{
public:
    QString source;

protected:
    std::unique_ptr<CTokenBase> MakeTest(const QString& name, QStringView arguments) override;
    std::unique_ptr<CTokenBase> MakeName(const QString& name) override;
    std::unique_ptr<CExprBase> NewNode() override;
};

// A document condition (":(...)" after a tag), tested against symbols.
class CExprDoc : public CExprBase
{
protected:
    std::unique_ptr<CTokenBase> MakeTest(const QString& name, QStringView arguments) override;
    std::unique_ptr<CTokenBase> MakeName(const QString& name) override;
    std::unique_ptr<CExprBase> NewNode() override;
};

// A symbol name: in the symbol list (true for an empty list).
class CExprConst : public CTokenBase
{
public:
    explicit CExprConst(QString name) : m_name(std::move(name)) {}
    bool EvalTopic(const CMatchKey&) const override { return false; }
    bool EvalSymbols(const QStringList& symbols) const override;

private:
    QString m_name;
};

// A test of a format condition: "defined(...)", "field(2)", "cmp(a=b)", ...
class CTagToken : public CTokenBase
{
public:
    enum Kind { Defined, TagExists, FieldEmpty, FieldSet, FieldContains, Exists, TopicTag, True, Cmp };

    // Throws CAdException for an unknown test (28226) or bad arguments.
    static std::unique_ptr<CTagToken> Make(const QString& name, QStringView arguments);

    bool EvalTopic(const CMatchKey& key) const override;
    bool EvalSymbols(const QStringList&) const override { return false; }

protected:
    Kind m_kind = True;
    QString m_argument;
    int m_fieldIndex = 0;
    Pattern m_pattern;
};

// "cmp(pattern = pattern)".
class CTagCmp : public CTagToken
{
public:
    friend class CTagToken;

private:
    Pattern m_second;
};
