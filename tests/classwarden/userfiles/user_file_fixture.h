#pragma once

// The learner's file the user files tests work on, built with the store's
// test helpers: every kind of element the page shows and the XML form knows.
//   User/Data, User/History2
//   C1/ ScoreDbg5   Q12 answered 1, 2, x7; Q7 answered abcdefg, 1
//   C1/P1/Data      records of types 1, 2, 3, 5, 6 (disabled) and 7
//   C1/Notes, C1/Empty (no bytes)
//   C2/Data         a string count far past the stream's end
//   C2/user/Note    a storage named "user"
//   P9/Data         version 2, no records
//   P8/Data         version 3
//   P7/Other        no "Data"
//   data            a root stream whose name differs from "Data" in case
//   Workspaces0/ws, Workspaces12/ws

#include <QByteArray>
#include <QString>

namespace UserFileFixture {

void build(const QString& path);

// The bytes of C1/P1/Data as the fixture writes them, and as an import of
// its XML writes them (the option's value stored as the integer 1).
QByteArray pageData();
QByteArray pageDataImported();
// The file's XML as the export writes it, written by hand.
QString goldenXmlPath();

} // namespace UserFileFixture
