#pragma once

#include "guidescope/core/help_package.h"

// The one help package of the process, which the application opens and the
// frame, the panes and the view read.
CHelpPackage& TheHelpPackage();
