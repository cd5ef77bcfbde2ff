#pragma once

// The parser the new-page command copies a page with: ParseFile loads the
// page and copies every file it uses, below the same relative path, into the
// target folder, inside the roots it is given and never over an existing
// file (references outside are listed in SkippedReferences()).

#include "framework/html/html_parser.h"

class CHtmlCloner : public CHtmlDependencyParser
{
};
