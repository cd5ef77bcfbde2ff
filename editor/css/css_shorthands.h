#pragma once
// The shorthand properties the style editor reads through and splits: which
// longhands each one sets and what its value gives each of them. A value
// that cannot be taken apart safely (a token none of its parts accepts, a
// var() whose substitution is unknown, several background layers) has no
// expansion, so the declaration stays as it is written.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

class CssShorthands
{
public:
    // Longhand names with the values the shorthand gives them, in the order
    // in which a split writes them.
    using Expansion = std::vector<std::pair<QString, QString>>;

    // The longhands a shorthand sets (lower-case names); empty for any other name.
    static const QStringList& Longhands(const QString& shorthand);
    static bool Covers(const QString& shorthand, const QString& longhand);
    static std::optional<Expansion> Expand(const QString& shorthand, QStringView value);
};
