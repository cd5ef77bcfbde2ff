#pragma once

// The page design's style table: one object for the whole program, made at
// start. It takes part in property-grid exchanges as a notifier whose
// exchange list is empty, so a grid handed to it changes nothing.

#include "controls/propgrid/property_change_notifier.h"

class CStyleTable : public IPropertyChangeNotifier
{
public:
    void DoPropertyExchange(CGridProperty*) override {}
};

// The program's style table; the first call makes it.
CStyleTable& GetStyleTable();
