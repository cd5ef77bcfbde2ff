#pragma once
// One CSS declaration block (the inside of a rule's braces, or a style
// attribute) that keeps its text: every declaration and everything between
// and around them stays as written, so an unchanged block gives back its own
// text, and a change rewrites only the declarations it touches.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

class CssDeclarationBlock
{
public:
    CssDeclarationBlock() = default;
    // braced: the block stands between "{" and "}", so a first declaration
    // added to an empty block is set off by spaces.
    explicit CssDeclarationBlock(QStringView text, bool braced = false);

    QString cssText() const;
    void setCssText(QStringView text);

    // The value of a property as written (without "!important"), trimmed; a
    // longhand not declared itself is read from the shorthand that sets it.
    // Empty when the property is not set, or set through a shorthand whose
    // value cannot be taken apart.
    QString propertyValue(const QString& name) const;
    bool isImportant(const QString& name) const;
    // The names declared, in order, lower-cased, each once.
    QStringList declaredNames() const;

    // Sets a property; an empty value removes it. A value equal to the current
    // one changes nothing. A shorthand that sets the longhand is first replaced
    // in place by its longhands when its value can be taken apart; otherwise it
    // stays and the longhand goes after it. True when the text changed.
    bool setProperty(const QString& name, const QString& value);
    // Removes a property (a shorthand with its longhands). True when the text changed.
    bool removeProperty(const QString& name);

private:
    struct Entry
    {
        QString text;           // as written, without the ";" that ends it
        bool semicolon = false; // ended by ";"
        bool parsed = false;    // a declaration "name: value"
        QString name;           // lower-cased (custom properties as written)
        qsizetype nameStart = 0;
        qsizetype nameEnd = 0;
        qsizetype valueStart = 0;
        qsizetype valueEnd = 0;
        bool important = false;

        QStringView value() const { return QStringView(text).mid(valueStart, valueEnd - valueStart); }
        QStringView prefix() const { return QStringView(text).left(nameStart); }
    };
    struct Source
    {
        size_t entry = 0;
        QString value;
        bool important = false;
    };

    static Entry ParseEntry(QString text, bool semicolon);
    std::optional<Source> effective(const QString& name) const;
    Entry makeEntry(const QString& name, const QString& value, bool important, size_t before) const;
    size_t insertionPoint();
    void padEmptyEnd(size_t added);
    bool splitShorthand(size_t index);

    std::vector<Entry> m_entries;
    bool m_braced = false;
};
