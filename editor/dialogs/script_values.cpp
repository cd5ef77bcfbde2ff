/*
 * Maps a script's type and language attributes to a dialog index through one table, and moves
 * ScriptValues in and out of a SCRIPT element. Reading and writing use the same table, so an
 * element read as "text/vbs" is written back as "text/vbscript", the first row with index 2.
 */
#include "editor/dialogs/script_values.h"

#include "framework/html/html_helpers.h"

namespace {

struct ScriptLanguage
{
    const char* type;
    const char* name;
    int32_t index;
};

constexpr ScriptLanguage kLanguages[] = {
    {"text/javascript", "javascript", 0},
    {"text/Jscript", "JScript", 1},
    {"text/vbscript", "vbscript", 2},
    {"text/vbs", "vbs", 2},
};

} // namespace

int32_t ScriptLanguageIndex(const QString& type, const QString& language)
{
    // A row matches on either attribute, and rows are tried in order. Type "text/vbscript" with
    // language "javascript" therefore gives 0, from the first row's language match.
    for (const ScriptLanguage& row : kLanguages) {
        if (type.compare(QLatin1String(row.type), Qt::CaseInsensitive) == 0
            || language.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.index;
    }
    return 0;
}

QString ScriptTypeOf(int32_t languageIndex)
{
    for (const ScriptLanguage& row : kLanguages) {
        if (row.index == languageIndex)
            return QLatin1String(row.type);
    }
    // An index that no row has, such as 3 or -1, writes the JavaScript type.
    return QLatin1String(kLanguages[0].type);
}

bool ReadScriptValues(const HtmlElement& script, ScriptValues& values)
{
    if (!script.hasTag(QStringLiteral("SCRIPT")))
        return false;
    values.src = HtmlGetAttribute(script, QStringLiteral("src"));
    values.code = script.textContent();
    values.event = HtmlGetAttribute(script, QStringLiteral("event"));
    values.htmlFor = HtmlGetAttribute(script, QStringLiteral("for"));
    values.id = script.id();
    values.languageIndex = ScriptLanguageIndex(HtmlGetAttribute(script, QStringLiteral("type")),
                                               HtmlGetAttribute(script, QStringLiteral("language")));
    return true;
}

void ApplyScriptValues(HtmlElement script, const ScriptValues& values)
{
    HtmlSetOrRemoveAttribute(script, QStringLiteral("src"), values.src);
    HtmlSetOrRemoveAttribute(script, QStringLiteral("for"), values.htmlFor);
    HtmlSetOrRemoveAttribute(script, QStringLiteral("event"), values.event);
    script.setInnerText(values.code);
    HtmlSetOrRemoveAttribute(script, QStringLiteral("id"), values.id);
    script.setAttribute(QStringLiteral("type"), ScriptTypeOf(values.languageIndex));
}

bool EditableInDesignMode(const HtmlElement& element)
{
    // The climb stops at the first node above that is not an element. A null or non-element start
    // gives false.
    for (HtmlElement at = element; at.isElement(); at = at.parentNode()) {
        if (at.attribute(QStringLiteral("contenteditable")).value_or(QString()).trimmed().compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return element.isElement();
}
