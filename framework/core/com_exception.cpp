/*
 * Turns a failed status code into the thrown framework exception.
 */
#include "framework/core/com_exception.h"

void ThrowComException(HRESULT hr)
{
    throw CComException(hr);
}
