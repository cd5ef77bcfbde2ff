#pragma once

#include "editor/htmltools/tag_info.h"

// One element the pretty printer holds open: the indentation level in force
// when its start tag was handled, and its kind.
struct CHtmlFormatInfo
{
    int level = 0;
    const CTagInfo* tag = nullptr;
};
