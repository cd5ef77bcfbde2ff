#pragma once

// The line break a document's serialisation writes everywhere ("\n" or
// "\r\n"), so that a file keeps the style it was read in. Empty (the
// default): CR LF between top-level nodes and the text's own line breaks
// inside.

#include "framework/xml/xml_dom.h"

#include <QByteArray>
#include <QString>

QByteArray XmlGetLineBreak(const XmlDocument& document);
void XmlSetLineBreak(const XmlDocument& document, const QByteArray& lineBreak);

// The line break of a file's first line, empty when it has none or cannot
// be read: what a document loaded from it sets to keep its style.
QByteArray XmlFileLineBreak(const QString& filePath);
