#pragma once

// The file name of a new page: the name proposed for it, and the check of a
// name a person typed before a file is written under it.

#include <QString>

#include <cstdint>

// The prefix followed by the seconds (at least five digits), increased by one
// while a file of exactly that name (no extension added) exists in the page
// folder. The seconds are 64-bit, so a clock after 2038 gives a positive
// number. pageFolder ends in "/".
QString ProposePageFileName(const QString& prefix, const QString& pageFolder, int64_t secondsSince1970);

// Whether the name holds none of the characters a page name may not hold:
// \ / : * ? [ ] | < > + = ; , and the double quote.
bool HasValidPageFileNameCharacters(const QString& name);

struct PageFileNameCheck
{
    enum Result {
        Valid,   // no file of the name yet
        Invalid, // the name cannot name a page file of the folder
        Exists,  // a file of the name exists; writing it overwrites it
    };
    Result result = Invalid;
    QString fileName; // the name as it is used, with ".html" added when it had no extension
};

// Checks a typed page name against the page folder: invalid when it is empty,
// holds a character HasValidPageFileNameCharacters refuses or a control
// character, ends in a dot or a blank, is longer than a file name may be, or
// names a folder or anything but a file of the page folder.
PageFileNameCheck CheckPageFileName(const QString& name, const QString& pageFolder);
