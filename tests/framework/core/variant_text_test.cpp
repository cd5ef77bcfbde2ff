// ctest-label: framework
#include "framework/core/com_exception.h"
#include "framework/core/variant_text.h"

#include <gtest/gtest.h>

TEST(VariantText, ValuesThatConvertAndOneThatCannot)
{
    EXPECT_EQ(VariantToString(QVariant(2.5)), u"2.5");
    // Booleans come out as -1 and 0, and an invalid variant comes out as a null string.
    EXPECT_EQ(VariantToString(QVariant(true)), u"-1");
    EXPECT_EQ(VariantToString(QVariant(false)), u"0");
    EXPECT_EQ(VariantToString(QVariant()), QString());
    try {
        // A list has no text form, so the call throws CComException with TypeMismatch instead of
        // returning.
        VariantToString(QVariant(QVariantList{1, 2}));
        ADD_FAILURE() << "a list has no text";
    } catch (const CComException& e) {
        EXPECT_EQ(e.m_hr, WinApi::Hr::TypeMismatch);
    }
}
