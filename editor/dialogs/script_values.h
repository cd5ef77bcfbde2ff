#pragma once

// What the script dialog edits of a SCRIPT element: its file, code,
// language, event binding and id, read from the element and written back.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>

struct ScriptValues
{
    QString src;
    QString code;
    int32_t languageIndex = 0; // 0 JavaScript, 1 JScript, 2 VBScript
    QString event;
    QString htmlFor;
    QString id;
};

// The language of a script's type and language attributes: the first known
// type or language name that matches (case ignored), else 0.
int32_t ScriptLanguageIndex(const QString& type, const QString& language);
// The type written for the language index ("text/javascript", ...).
QString ScriptTypeOf(int32_t languageIndex);

// The values of a SCRIPT element; none for any other element.
bool ReadScriptValues(const HtmlElement& script, ScriptValues& values);
// Writes the values into the SCRIPT element: src, for and event set or
// removed when empty, the code as its text, the id, and the type of the
// language (the language attribute stays as it is).
void ApplyScriptValues(HtmlElement script, const ScriptValues& values);

// Whether the person can type at the element in the design view, where the
// whole page is editable: no element from it up says contenteditable
// "false".
bool EditableInDesignMode(const HtmlElement& element);
