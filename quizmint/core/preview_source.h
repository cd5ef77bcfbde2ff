#pragma once

// The formatter sources of Quizmint's question preview: a pool question
// with its properties table, a pool group with all its questions, an exam
// row with its questions. The properties come from the "/Config/metadata"
// items of the Duzedorivu configuration; without a configuration a single
// question is shown without the table.

#include "framework/xml/xml_dom.h"

#include <QString>
#include <QStringList>

class CDatabaseQA;

namespace QmPreview {

// The head of every preview page.
inline const QString kHead = QStringLiteral("@doc\r\n@qmPreview PREVIEW\r\n");

// "@qmProperties", one "@qmPropTab label | value" line per configured
// property of the question element, and an empty line. A "#id" label is
// looked up in "/Config/strings" and written back into the configuration,
// so it is looked up once. Properties whose indirection selects nothing
// are left out. A null configuration gives an empty text.
QString GetPropertiesSource(const XmlNode& element, const XmlDocument& config);

// The page of an exam row of the loaded pool: one ident shows that question
// with its properties, several idents their questions one after the other.
// A row without idents throws std::invalid_argument, as does an ident
// the pool no longer has when the row has several.
QString GetRowSource(const CDatabaseQA& pool, const QStringList& idents, const XmlDocument& config);

// The page of a pool tree entry: a question with its properties, or every
// question of a group at any depth. False when the pool has no such item
// (a pool's own entry), and there is nothing to show.
bool GetPoolEntrySource(const CDatabaseQA& pool, const QString& ident, const XmlDocument& config,
                        QString& source);

} // namespace QmPreview
