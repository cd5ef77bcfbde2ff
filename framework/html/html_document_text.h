#pragma once

// Moving a whole page text in and out of a page document without losing its
// encoding: creating an off-screen document, loading a text into one with a
// base URL, reading its HTML back as the engine would save it, and saving it
// to a file.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>

// A new, empty off-screen document; true on success.
bool HtmlCreateDocument(HtmlDocument& document);

// The code page of the document's charset; 0 (the system ANSI code page)
// when the charset is unknown.
uint32_t HtmlGetCodePage(const HtmlDocument& document);

// Replaces the document's page by the text (the handle passed in then holds
// the new page; other handles keep the old one); relative references
// resolve against the base URL. The page's own charset declaration, or else the
// document's current charset, becomes the charset the page is written in.
// True when the text was loaded.
bool HtmlLoadFromText(HtmlDocument& document, const QString& html, const QString& baseUrl);

// The page as the document writes it in its charset, decoded again: a
// byte-order mark is skipped, characters the charset cannot hold appear as
// numeric character references. Empty for a null document.
QString HtmlGetSource(const HtmlDocument& document);
// The same with a result: false (text unchanged) without a document.
bool HtmlGetDocumentHtml(const HtmlDocument& document, QString& text);

// Saves the page to the file atomically (a failure keeps the old file); a
// failure is shown to the person as the framework's file error, and false.
// The document is no longer modified after a successful save.
bool HtmlSaveToFile(HtmlDocument& document, const QString& path);
