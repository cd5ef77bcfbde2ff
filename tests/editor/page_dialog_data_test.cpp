// ctest-label: designedit
#include "editor/page_dialog_data.h"

#include "platform/classlib/dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PageDialogDataTest, CssUrlRoundTripStoresSlashes)
{
    CDialog dialog(0);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(CDialog::ObjectNameOf(151));

    QString value = u"url(images\\back.png)"_s;
    DDX_CssUrl(dialog, false, 151, value);
    EXPECT_EQ(value, u"url(images\\back.png)"_s) << "loading leaves the value alone";
    EXPECT_EQ(edit->text(), u"images/back.png"_s);
    DDX_CssUrl(dialog, true, 151, value);
    EXPECT_EQ(value, u"url(images/back.png)"_s);

    edit->clear();
    DDX_CssUrl(dialog, true, 151, value);
    EXPECT_TRUE(value.isEmpty());
}

TEST(PageDialogDataTest, ComboFillsFromTheListInOrder)
{
    CDialog dialog(0);
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(CDialog::ObjectNameOf(451));
    FillComboFromList(dialog, 451, u"auto;scroll; hidden;"_s);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{u"auto"_s, u"scroll"_s, u"hidden"_s, QString()}));
    FillComboFromList(dialog, 452, u"x"_s);
    EXPECT_EQ(combo->count(), 4) << "another control id fills nothing";
}

} // namespace
