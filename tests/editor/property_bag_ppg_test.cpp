// ctest-label: pagetools
// The Parameter page over a property bag: one row per item with its value as
// text, and a row the person changes writing a string value back.
#include "editor/htmltools/property_bag.h"
#include "editor/property_bag_ppg.h"
#include "framework/widgets/in_place_edit.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void write(CPropertyBag& bag, const char* name, const CPropVariant& value)
{
    const QString text = QString::fromLatin1(name);
    ASSERT_EQ(bag.Write(&text, &value), PropertyBagResult::Ok);
}

TEST(PropertyBagPage, ShowsEachItemAndAChangedRowBecomesItsTextValue)
{
    CPropertyBag bag;
    write(bag, "Caption", CPropVariant::Text(QStringLiteral("Hi")));
    write(bag, "Count", CPropVariant::I4(12));
    write(bag, "Caption", CPropVariant::Text(QStringLiteral("second")));
    CPropertyBagPPg page(&bag);
    page.OnInitDialog();
    CPropertyGridCtrl* grid = page.GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->m_items.size(), 3u);
    QStringList rows;
    for (CGridItemBase* item : grid->m_items)
        rows << item->m_strName + u'=' + static_cast<CGridItem*>(item)->m_strValue;
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Caption=Hi"), QStringLiteral("Count=12"),
                                 QStringLiteral("Caption=second")}));
    EXPECT_EQ(grid->GetCurrentItem(), nullptr);

    // The person types a new count and presses Enter.
    page.resize(400, 300);
    page.show();
    QTimer::singleShot(0, grid, [grid] {
        auto* edit = grid->findChild<CInPlaceEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("13"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    CGridItemBase* count = grid->m_items[1];
    ASSERT_TRUE(count->Edit(grid->ValueRect(1), 0));
    EXPECT_TRUE(count->IsModified());
    CPropVariant value;
    const QString name = QStringLiteral("Count");
    ASSERT_EQ(bag.Read(&name, &value), PropertyBagResult::Ok);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(value.bstrVal, QStringLiteral("13"));
    // Read as a number it is the new one.
    CPropVariant number;
    number.vt = VT_I4;
    ASSERT_EQ(bag.Read(&name, &number), PropertyBagResult::Ok);
    EXPECT_EQ(number.lVal, 13);
}

TEST(PropertyBagPage, WithoutABagTheGridHasNoRows)
{
    CPropertyBagPPg page(nullptr);
    page.OnInitDialog();
    ASSERT_NE(page.GetGrid(), nullptr);
    EXPECT_TRUE(page.GetGrid()->m_items.empty());
}

} // namespace
