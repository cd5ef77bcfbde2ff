#pragma once

// The one rule for a file copied into a course folder under its own name:
// an existing file of the same bytes is used as it is, one of other bytes is
// replaced only when the person says so (else kept and used), and a copy
// that fails leaves nothing to use.

#include <QString>

#include <functional>

enum class CourseCopyResult {
    Copied,       // the target now holds the source's bytes
    SameBytes,    // the target held them already (or is the source)
    KeptExisting, // the target holds other bytes and the person kept them
    Failed,       // nothing usable: the copy failed
};

// Whether the existing target (its path given) is to be replaced.
using ReplaceQuestion = std::function<bool(const QString& target)>;

// Copies source to target by the rule; the target's folder is made when
// missing. Every result but Failed leaves a file at the target to refer to.
CourseCopyResult CopyFileIntoCourse(const QString& source, const QString& target, const ReplaceQuestion& replace);

// Whether both files can be read and hold the same bytes.
bool SameFileBytes(const QString& first, const QString& second);
