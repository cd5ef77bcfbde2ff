#pragma once

// One row of a separated text export (the score sheet, the statistics
// table): each cell trimmed of white space at both ends; a cell that holds
// the separator, a double quote, a carriage return or a line feed is
// enclosed in double quotes with its quotes doubled, so that a reader splits
// rows and cells where the writer meant them; cells are followed by the
// separator, the last by CR LF.

#include <QString>
#include <QStringList>

void AppendSeparatedRow(QString& text, const QStringList& cells, const QString& separator);
