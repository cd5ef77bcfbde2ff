#pragma once

#include "framework/app/win_app_ex.h"

// Duzedorivu's application object.
class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    bool InitInstance() override;
};
