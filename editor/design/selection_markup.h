#pragma once

// The selection of the design view as the insert and wrap commands use it:
// the element it names, whether it is empty, and the HTML put in its place,
// worked on the scope's mirror. A text selection's ends are character
// offsets into the text of an element; the place an offset names is found
// by walking that element's text nodes, and a text node is split there.

#include "editor/design/editing_scope.h"
#include "platform/html/html_dom.h"

#include <QString>

// The control of a control selection, the element that holds a text
// selection (the one both ends lie in), or with a caret only the element
// that holds the caret when allowCaret is set; null otherwise.
HtmlElement SelectedElementOf(const DesignSelection& selection, bool allowCaret);

// True without a selection and for a caret; false for a control selection
// and for a selection that covers text.
bool IsSelectionEmptyIn(const DesignSelection& selection);

// Replaces what the selection covers in its document by the HTML: a selected
// control is removed, selected text deleted, and the HTML goes in at that
// place (at the caret when nothing is selected). False, with the document
// unchanged, without a place: no selection, an offset beyond the element's
// text (the page changed meanwhile), or ends that cut elements apart.
bool InsertHtmlAtSelectionIn(const DesignSelection& selection, const QString& html);

// Whether the selection names a place the HTML can go (nothing changes).
bool SelectionHasPlace(const DesignSelection& selection);

// Wraps the selected text in a new element of the tag with the id and class
// given (WrapSelectionHtml). Only a text selection is wrapped; false, with
// the document unchanged, for anything else. Like an insertion, a block
// element in a paragraph splits the paragraph there, as reading the page
// back would.
bool WrapSelectionIn(const DesignSelection& selection, const QString& tag, const QString& id,
                     const QString& className);

// The same on an editing scope: the caller's open scope, or a scope of
// their own when none is open. An insertion or wrap is one unit with the
// title; true only when its unit applied.
HtmlElement GetSelectedElement(IEditingScope& scope, bool allowCaret);
bool IsSelectionEmpty(IEditingScope& scope);
bool InsertHtmlAtSelection(IEditingScope& scope, const QString& html, const QString& title);
bool WrapSelection(IEditingScope& scope, const QString& tag, const QString& id, const QString& className,
                   const QString& title);
