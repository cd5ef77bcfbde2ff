#pragma once

// Where a learner's user file lies, from the user folder that the
// configuration gives and the login name. Every program that reads or
// writes user files decides it here:
// - a folder text ending in "\" or "/", or naming an existing folder, gets
//   "<login>.dat" appended;
// - any other text is the file itself, in its parent folder;
// - a name that does not exist exactly is looked up without regard to case
//   (logins ignore case), an exact name winning.

#include <QString>

struct UserFileLocation
{
    QString folder; // the folder that holds the file
    QString file;   // the user file
};

UserFileLocation ResolveUserFile(const QString& userFolder, const QString& loginName);
