#pragma once

// How a page's reference to another file is read, the way a browser resolves
// a relative URL against the page: backslashes count as slashes, the fragment
// ("#...") and the query ("?...") are cut off, and percent-escapes are decoded
// (UTF-8), so "a%20b.png?v=2#top" names the file "a b.png". Every caller that
// turns a reference written in a page, a style sheet or a manifest into a file
// uses this one reading.

#include <QString>

enum class HtmlReferenceKind {
    // Empty, or only a fragment or query: names no other file.
    NoFile,
    // A URL with a scheme ("http:", "mailto:", "javascript:"): not a file of
    // the course.
    Url,
    // A local file that cannot be reached relative to the page: an absolute
    // path ("c:\\x", "\\\\server\\share"), a "file:" URL, or a name that decodes
    // to something no file can be called (a NUL, broken UTF-8). Callers list
    // these as skipped.
    Unusable,
    // A file relative to the page: path holds it.
    Relative,
};

struct HtmlReference
{
    HtmlReferenceKind kind = HtmlReferenceKind::NoFile;
    // For Relative: the decoded relative path with "/" separators, "." and
    // ".." steps kept as written (the caller checks where it leads).
    QString path;
    // The reference began with "/" (the site's root). The dependency list
    // reads such a page reference relative to the page; see its callers.
    bool fromRoot = false;
};

// Reads one reference as written in the page (surrounding white space ignored).
HtmlReference HtmlResolveReference(const QString& reference);
