#pragma once

// The caption of a dialog resource in the current language: the title of
// the dialog's tab when it is a page of a property sheet.

#include "platform/resources/resource_lookup.h"

#include <QString>

#include <cstdint>

inline QString DialogCaption(uint32_t dialogId)
{
    const auto resource = Resources::ResourceLookup::current().dialog(dialogId);
    return resource ? resource->caption : QString();
}
