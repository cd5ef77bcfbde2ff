#pragma once

#include "platform/classlib/win_app.h"

// Editor's application object.
class CTheApp : public CWinApp
{
public:
    CTheApp();
    bool InitInstance() override;
};
