// ctest-label: framework
#include "framework/core/fp_exception.h"

#include "fake_resource_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Volatile operands force the division to happen at run time. Otherwise the compiler could fold
// it, and the floating point flags would never be raised when the test runs.
double divide(double a, double b)
{
    volatile double x = a;
    volatile double y = b;
    return x / y;
}

TEST(FloatingPoint, StatusCheckThrowsAfterAFaultOnly)
{
    // The flags are cleared first, so a fault left over from earlier code cannot make the check
    // below throw.
    InstallFpeHandler();
    ClearFloatingPointStatus();
    EXPECT_EQ(divide(1, 4), 0.25);
    EXPECT_NO_THROW(CheckFloatingPointStatus());

    // Each pair holds the operand that triggers the fault and the code CFPException must carry for
    // it.
    const std::pair<double, int> faults[] = {
        {0.0, CFPException::ZeroDivide}, // 1 / 0
        {-1.0, CFPException::Invalid},   // sqrt(-1)
        {1e300, CFPException::Overflow}, // 1e300 * 1e300
    };
    for (const auto& [operand, code] : faults) {
        ClearFloatingPointStatus();
        volatile double r = 0;
        // Reading r through a volatile reference keeps sqrt(-1) from being computed at compile
        // time.
        if (code == CFPException::ZeroDivide)
            r = divide(1, operand);
        else if (code == CFPException::Invalid)
            r = std::sqrt(static_cast<volatile double&>(r) + operand);
        else
            r = divide(operand, 1) * operand;
        (void)r;
        try {
            CheckFloatingPointStatus();
            // This line is reached only when the check did not throw.
            ADD_FAILURE() << "no exception for code " << code;
        } catch (const CFPException& e) {
            EXPECT_EQ(e.GetCode(), code);
        }
        // A second check must not throw, which shows that a throwing check also clears the flags.
        EXPECT_NO_THROW(CheckFloatingPointStatus()); // the flags were cleared
    }
}

TEST(FloatingPoint, MessageFromTheStringTable)
{
    // The fake lookup supplies string 1010. The message text comes from it, and its id is returned
    // as the help id.
    FakeResourceLookup resources;
    resources.strings.insert(1010, u"Floating point error."_s);
    const CFPException e(CFPException::ZeroDivide);
    unsigned help = 0;
    EXPECT_EQ(e.GetErrorMessage(&help), u"Floating point error."_s);
    EXPECT_EQ(help, 1010u);

    char16_t buffer[10];
    // A buffer of 10 holds 9 characters plus the terminator, so the text is cut to "Floating " and
    // 9 is returned.
    EXPECT_EQ(e.GetErrorMessage(buffer, 10, nullptr), 9);
    EXPECT_EQ(QString::fromUtf16(buffer), u"Floating "_s);
    // A null buffer or a size of zero throws std::invalid_argument instead of writing.
    EXPECT_THROW(e.GetErrorMessage(nullptr, 10), std::invalid_argument);
    EXPECT_THROW(e.GetErrorMessage(buffer, 0), std::invalid_argument);

    // Replacing the string shows that the table is read on every call, and that non-ASCII text
    // comes through intact.
    resources.strings.insert(1010, u"Flie\u00DFkommafehler aufgetreten!"_s);
    EXPECT_EQ(e.GetErrorMessage(), u"Flie\u00DFkommafehler aufgetreten!"_s);
}

} // namespace
