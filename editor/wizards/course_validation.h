#pragma once

// The checks of the new-course wizard's pages that need no window: the
// existing course a person chose (a manifest or a ZIP-packed course), the
// destination folder of a new course, the course identifier, and the names
// of the installation package's files.

#include "editor/wizards/wizard_message.h"

#include <QString>

#include <functional>

class CNewCourseRecord;

// Whether the process may write the file or folder. The wizards ask through
// this seam, so tests can refuse what root would be allowed.
using WritableCheck = std::function<bool(const QString& path)>;
bool CanWritePath(const QString& path);

// A file-system path from what the person typed: a "file:" URL becomes its
// local path, a plain path stays; a URL of another scheme gives an empty
// text.
QString LocalCoursePath(const QString& text);

// Checks the chosen course and takes what it holds into the record (the
// course file, and the project metadata or what can be guessed without it).
// False when the page must stay; every refusal was asked through ask.
bool ValidateCourse(const QString& path, CNewCourseRecord& record, const WizardAsk& ask,
                    const WritableCheck& canWrite = CanWritePath);

// The destination folder of a new course (page 3522): false when the page
// must stay.
bool ValidateDestinationFolder(const QString& folder, const WizardAsk& ask,
                               const WritableCheck& canWrite = CanWritePath);

// The registration's course identifier (page 3523): the message id that
// refuses it, or 0.
uint32_t CheckCourseId(const QString& id, const CNewCourseRecord& record);

// The characters a package's file name may not hold, in the order the
// message lists them.
QString InvalidNameCharacters();
// The name of an archive or setup program: the message that refuses it
// (with InvalidNameCharacters() as its insertion for 729), or 0.
uint32_t CheckPackageFileName(const QString& name, uint32_t emptyMessage);
// A package folder: 0 with a trailing "/" added, or the message refusing it.
uint32_t CheckPackageFolder(QString& folder);
