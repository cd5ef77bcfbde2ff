/*
 * Checks typed class names, picks an unused "styleN" name and adds a class to an attribute. Class
 * attributes are split on HTML blank characters.
 */
#include "editor/css/css_class_names.h"

#include "editor/css/css_tokenizer.h"

#include <QRegularExpression>
#include <QSet>

namespace {

QStringList ClassList(const QString& attribute)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n\\r\\f]+"));
    return attribute.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

bool CssClassNames::IsCssIdentifier(const QString& name)
{
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(name);
    // Exactly one identifier token: "box-1" passes, while "a b" (three tokens) and "1st" (a
    // dimension) fail.
    return tokens.size() == 1 && tokens.front().kind == CssToken::Ident;
}

QString CssClassNames::UnusedClassName(const HtmlDocument& page)
{
    QSet<QString> used;
    for (const HtmlElement& element : page.allElements())
        for (const QString& name : ClassList(element.className()))
            used.insert(name);
    // E.g. with style1 and style3 in use this gives "style2". The page's names are finite, so the
    // loop ends.
    for (int number = 1;; ++number) {
        const QString name = QStringLiteral("style%1").arg(number);
        if (!used.contains(name))
            return name;
    }
}

QString CssClassNames::AddClass(const QString& classAttribute, const QString& name)
{
    // A name already present returns the attribute untouched, spacing included; otherwise the
    // trimmed attribute gets the name after one space.
    if (ClassList(classAttribute).contains(name))
        return classAttribute;
    const QString own = classAttribute.trimmed();
    return own.isEmpty() ? name : own + u' ' + name;
}
