#pragma once

// The printable version of a course: the bodies of its pages, in course
// order, joined into one HTML file between fragments of the templates
// folder's "bookmaker" element, with the interactive parts taken out.

#include "editor/htmltools/book_maker_settings.h"
#include "framework/xml/xml_dom.h"
#include "platform/html/html_dom.h"

#include <QString>

class CManifest;

// Writes the printable version of the manifest's default organization to
// settings.OutputPath() (UTF-8 with a byte-order mark, written beside and
// renamed, so an old file stays until the new one is complete). False, with
// the reason in *error, only when the file could not be written. Pages that
// cannot be loaded are left out; a table of contents that cannot be made is
// left out and its reason, when it has one, goes to *notice.
bool BuildPrintableVersion(const CManifest& manifest, const CBookMakerSettings& settings, const XmlElement& bookmaker,
                           QString* error = nullptr, QString* notice = nullptr);

// The table of contents of a page from its "Topic" headings, framed by the
// tocentry element's "pre" and "post" texts and one line per heading in its
// "format". Empty, with the reason in *error, when the format is refused.
QString BuildTableOfContents(const HtmlDocument& document, const XmlElement& tocentry, QString* error = nullptr);
