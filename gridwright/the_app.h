#pragma once

#include "framework/app/win_app_ex.h"

// Gridwright's application object.
class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    bool InitInstance() override;
};
