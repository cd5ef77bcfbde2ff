// ctest-label: pagetools
#include "editor/htmltools/property_bag.h"

#include "platform/winapi/hresult.h"

#include <gtest/gtest.h>

namespace {

QString name(const char* text)
{
    // Turns a Latin-1 literal into the QString that Read and Write take by pointer.
    return QString::fromLatin1(text);
}

TEST(PropertyBag, WriteThenReadAsStoredOrConverted)
{
    CPropertyBag bag;
    const QString size = name("Size");
    const QString caption = name("Caption");
    const CPropVariant twelve = CPropVariant::Text(name("12"));
    // Write takes the name and the value by pointer and answers Ok on success.
    ASSERT_EQ(bag.Write(&size, &twelve), PropertyBagResult::Ok);
    const CPropVariant first = CPropVariant::Text(name("first"));
    const CPropVariant second = CPropVariant::Text(name("second"));
    ASSERT_EQ(bag.Write(&caption, &first), PropertyBagResult::Ok);
    // A second write of a name adds an entry; reads keep finding the first.
    ASSERT_EQ(bag.Write(&caption, &second), PropertyBagResult::Ok);
    // Three entries: one for Size and two for Caption.
    ASSERT_EQ(bag.Items().size(), 3);

    CPropVariant copied; // no type: a copy
    EXPECT_EQ(bag.Read(&size, &copied), PropertyBagResult::Ok);
    EXPECT_EQ(copied.vt, VT_BSTR);
    EXPECT_EQ(copied.bstrVal, u"12");

    CPropVariant number = CPropVariant::I4(0); // typed: converted
    EXPECT_EQ(bag.Read(&size, &number), PropertyBagResult::Ok);
    EXPECT_EQ(number.vt, VT_I4);
    // The stored text "12" is converted to the requested VT_I4 value.
    EXPECT_EQ(number.lVal, 12);

    CPropVariant text;
    EXPECT_EQ(bag.Read(&caption, &text), PropertyBagResult::Ok);
    EXPECT_EQ(text.bstrVal, u"first");
}

TEST(PropertyBag, FailuresAndTheirCodes)
{
    CPropertyBag bag;
    const QString word = name("Word");
    const CPropVariant value = CPropVariant::Text(name("not a number"));
    ASSERT_EQ(bag.Write(&word, &value), PropertyBagResult::Ok);

    CPropVariant out;
    // A null name or a null value is answered with Pointer, on reads and writes alike.
    EXPECT_EQ(bag.Read(nullptr, &out), PropertyBagResult::Pointer);
    EXPECT_EQ(bag.Read(&word, nullptr), PropertyBagResult::Pointer);
    EXPECT_EQ(bag.Write(nullptr, &value), PropertyBagResult::Pointer);
    EXPECT_EQ(bag.Write(&word, nullptr), PropertyBagResult::Pointer);
    const QString other = name("word"); // names are compared exactly
    EXPECT_EQ(bag.Read(&other, &out), PropertyBagResult::InvalidArg);

    QString logged;
    HRESULT code = 0;
    CPropVariant number = CPropVariant::I4(5);
    // A typed read whose text cannot be converted returns Fail. It also passes the name and a
    // failing HRESULT to the log callback and leaves the value's lVal at 5.
    EXPECT_EQ(bag.Read(&word, &number,
                       [&](const QString& n, HRESULT c) {
                           logged = n;
                           code = c;
                       }),
              PropertyBagResult::Fail);
    EXPECT_EQ(logged, word);
    EXPECT_TRUE(WinApi::Hr::Failed(code));
    EXPECT_EQ(number.lVal, 5); // untouched
    // The same failure without a callback still returns Fail.
    EXPECT_EQ(bag.Read(&word, &number), PropertyBagResult::Fail); // no log given
}

} // namespace
