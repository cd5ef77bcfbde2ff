#pragma once

// Moving a whole page text in and out of an HTML view, beside the off-screen
// forms of framework/html/html_document_text.h (same names and results).
// Reading goes through a snapshot of the live page (waiting at most five
// seconds for the engine); writing loads the text as the page.

#include "framework/html/html_document_text.h"

#include <QString>

#include <cstdint>

class CHtmlView;

// Loads the text as the view's page at the base address (a page-scheme
// address, a local path or folder, a file: URL; empty: a private root).
// The text is encoded in the charset it declares, else the current page's,
// else the interface language's ANSI code page. True when it loads.
bool HtmlLoadFromText(CHtmlView& view, const QString& html, const QString& baseUrl);
// The same at the view's current address.
bool SetDocumentHTML(CHtmlView& view, const QString& html);

// The live page as markup, in its charset and decoded again: characters the
// charset cannot hold appear as numeric character references.
bool GetDocumentHTML(CHtmlView& view, QString& text);
QString HtmlGetSource(CHtmlView& view);

// The code page of the page's charset; 0 when unknown.
uint32_t HtmlGetCodePage(CHtmlView& view);

// Saves the live page atomically in its charset; a failure is shown as the
// framework's file error, and false.
bool HtmlSaveToFile(CHtmlView& view, const QString& path);
