#pragma once

#include "platform/classlib/win_app.h"

// Guidescope's application object.
class CTheApp : public CWinApp
{
public:
    CTheApp();
    bool InitInstance() override;
};
