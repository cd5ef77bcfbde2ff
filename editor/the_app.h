#pragma once

#include "framework/app/win_app_ex.h"

// Editor's application object.
class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    bool InitInstance() override;
};
