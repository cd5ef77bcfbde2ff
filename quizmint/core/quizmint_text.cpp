/*
 * Looks a text up in the current resources and falls back when it is empty.
 */
#include "quizmint/core/quizmint_text.h"

#include "platform/resources/resource_lookup.h"

QString QuizmintText(uint32_t id, const QString& fallback)
{
    const QString text = Resources::ResourceLookup::current().text(id);
    return text.isEmpty() ? fallback : text;
}
