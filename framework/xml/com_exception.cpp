/*
 * Records each checked result process-wide, then throws on failures.
 */
#include "framework/xml/com_exception.h"

HRESULT g_hrLastXmlResult = XmlHr::Ok;

void CheckXmlResult(HRESULT hr)
{
    g_hrLastXmlResult = hr;
    if (XmlHr::Failed(hr))
        ThrowComException(hr);
}
