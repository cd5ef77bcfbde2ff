/*
 * Turns floating-point status flags into a thrown CFPException and gives that exception its
 * localized message. InstallFpeHandler masks traps once, ClearFloatingPointStatus and
 * CheckFloatingPointStatus bracket a computation, and the check throws through RaiseFPException.
 */
#include "framework/core/fp_exception.h"

#include "platform/resources/resource_lookup.h"

#include <cfenv>
#include <stdexcept>

QString CFPException::GetErrorMessage(unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = kMessageId;
    return Resources::ResourceLookup::current().text(kMessageId);
}

int CFPException::GetErrorMessage(char16_t* buffer, int size, unsigned* helpContext) const
{
    if (!buffer || size <= 0)
        throw std::invalid_argument("CFPException::GetErrorMessage: no buffer");
    const QString text = GetErrorMessage(helpContext);
    // The copy is capped at size - 1 so the terminator always fits: a 25-character message into a
    // buffer of 10 copies 9 characters and writes the zero at index 9.
    const int count = static_cast<int>(qMin<qsizetype>(text.size(), size - 1));
    for (int i = 0; i < count; ++i)
        buffer[i] = text[i].unicode();
    buffer[count] = 0;
    return count;
}

void RaiseFPException(int code)
{
    throw CFPException(code);
}

void InstallFpeHandler()
{
#if defined(__GLIBC__)
    // Masking the traps is available only with glibc, so elsewhere the traps keep whatever state
    // the platform gives them.
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

void ClearFloatingPointStatus()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

void CheckFloatingPointStatus()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // The flags are cleared before anything is thrown, so a later check does not report the same
    // error again.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Only one exception leaves, and the order decides its code: invalid and overflow together
    // report Invalid.
    if (raised & FE_INVALID)
        RaiseFPException(CFPException::Invalid);
    if (raised & FE_DIVBYZERO)
        RaiseFPException(CFPException::ZeroDivide);
    if (raised & FE_OVERFLOW)
        RaiseFPException(CFPException::Overflow);
}
