#pragma once

#include "platform/registry/reg_key.h"

#include <QByteArray>
#include <QString>

namespace Registry {

// The root name a hive's sections start with ("HKEY_CURRENT_USER", ...).
QString rootKeyName(Hive hive);

struct RegFileReadResult
{
    bool ok = false;
    RegKey root;
    QString message; // why the file could not be read, naming the line
    int line = 0;    // 1-based line of the fault; 0 when not tied to a line
};

// Reads a ".reg" file ("Windows Registry Editor Version 5.00") that holds one
// hive. The text is UTF-8, or UTF-16LE when it starts with a byte-order mark.
// An empty file is an empty hive. Sections of another root, unknown data forms
// and malformed lines fail the whole read.
RegFileReadResult readRegFile(const QByteArray& bytes, Hive hive);

// Writes the hive as UTF-8 without byte-order mark: every key below the root
// (so empty keys persist), the root's section only when it holds values.
QByteArray writeRegFile(const RegKey& root, Hive hive);

// True when the name can be written to and read from a ".reg" file
// (no line break or NUL).
bool isStorableName(const QString& name);

} // namespace Registry
