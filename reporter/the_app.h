#pragma once

#include "framework/app/win_app_ex.h"

// Ziveraro's application object.
class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    bool InitInstance() override;
};
