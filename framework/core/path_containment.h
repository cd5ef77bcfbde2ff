#pragma once

// The path checks live in the platform layer, so that the page scheme of the
// web view uses the same code as every copy and save of the framework.
#include "platform/files/path_containment.h"
