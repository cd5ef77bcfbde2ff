// ctest-label: classlib;ctlbase
#include "platform/classlib/control_class.h"
#include "platform/classlib/dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Two factories that make different widget types, so registration can tell a repeat of the same
// factory from a different factory claiming the same name.
QWidget* makeLabel(QWidget* parent)
{
    return new QLabel(u"custom"_s, parent);
}

QWidget* makeButton(QWidget* parent)
{
    return new QPushButton(u"other"_s, parent);
}

// A factory that returns null, used to check that CreateFromDlgItem changes nothing when the
// factory makes no control.
QWidget* makeNothing(QWidget*)
{
    return nullptr;
}

// Class names match without regard to case, so "TestSwatch32", "testswatch32" and "TESTSWATCH32"
// are one class. Registering again with the same factory succeeds, but a different factory is
// refused. An empty name or a null factory is refused, and the null factory leaves "TestNull"
// unregistered.
TEST(ControlClass, RegistrationAnswersLikeTheWindowSystem)
{
    EXPECT_TRUE(RegisterControlClass(u"TestSwatch32"_s, makeLabel));
    EXPECT_TRUE(RegisterControlClass(u"testswatch32"_s, makeLabel)); // again, same factory: yes
    EXPECT_FALSE(RegisterControlClass(u"TESTSWATCH32"_s, makeButton)); // another owns the name
    EXPECT_FALSE(RegisterControlClass(QString(), makeLabel));
    EXPECT_FALSE(RegisterControlClass(u"TestNull"_s, nullptr));
    // FindControlClass hands back the registered function pointer itself, so it compares equal to
    // &makeLabel.
    EXPECT_EQ(FindControlClass(u"TestSwatch32"_s), &makeLabel);
    EXPECT_EQ(FindControlClass(u"TestNull"_s), nullptr);

    QWidget parent;
    // The name is given in a different case than it was registered in, yet the factory's QLabel is
    // made, under the given parent.
    QWidget* made = CreateControl(u"TESTSWATCH32"_s, &parent);
    ASSERT_NE(qobject_cast<QLabel*>(made), nullptr);
    EXPECT_EQ(made->parentWidget(), &parent);
    EXPECT_EQ(CreateControl(u"NoSuchClass"_s, &parent), nullptr);
}

// A form with three controls in a layout, the middle one a placeholder.
class PlaceholderDialog : public CDialog
{
public:
    // Each control's object name comes from ObjectNameOf with ids 301 to 303; GetDlgItem finds
    // controls by these ids.
    PlaceholderDialog() : CDialog(4100)
    {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        first->setObjectName(ObjectNameOf(301));
        placeholder = new QLabel(u"placeholder"_s, this);
        placeholder->setObjectName(ObjectNameOf(302));
        // The placeholder is disabled so the test can check that its replacement takes over the
        // disabled state.
        placeholder->setEnabled(false);
        last = new QLineEdit(this);
        last->setObjectName(ObjectNameOf(303));
        layout->addWidget(first);
        layout->addWidget(placeholder);
        layout->addWidget(last);
        // The tab chain runs first, placeholder, last; after the replacement the new control must
        // sit in the placeholder's slot in that chain.
        setTabOrder(first, placeholder);
        setTabOrder(placeholder, last);
    }
    QWidget* first;
    QWidget* placeholder;
    QWidget* last;
};

TEST(ControlClass, CreateFromDlgItemTakesThePlaceholdersPlace)
{
    // ASSERT rather than EXPECT, because every later step needs this class to exist.
    ASSERT_TRUE(RegisterControlClass(u"TestEditBox"_s, [](QWidget* parent) -> QWidget* { return new QLineEdit(parent); }));
    PlaceholderDialog dialog;
    dialog.show();
    // The QPointer turns null once the placeholder is deleted, which is how its removal is seen.
    QPointer<QWidget> placeholder = dialog.placeholder;

    // The control replaces item 302 and keeps the id, the parent and the disabled and visible
    // states. It also takes index 1 in the layout and the placeholder's place in the tab chain.
    QWidget* control = CreateFromDlgItem(&dialog, 302, u"TestEditBox"_s);
    ASSERT_NE(qobject_cast<QLineEdit*>(control), nullptr);
    EXPECT_TRUE(placeholder.isNull());
    EXPECT_EQ(dialog.GetDlgItem(302), control);
    EXPECT_EQ(control->parentWidget(), &dialog);
    EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(dialog.layout()->indexOf(control), 1); // the layout gives it the place
    EXPECT_EQ(dialog.first->nextInFocusChain(), control);
    EXPECT_EQ(control->nextInFocusChain(), dialog.last);

    // No placeholder, an unknown class or a factory that makes nothing: nothing changes.
    EXPECT_EQ(CreateFromDlgItem(&dialog, 999, u"TestEditBox"_s), nullptr);
    // Each failing call returns null; afterwards item 301 is still the original line edit.
    EXPECT_EQ(CreateFromDlgItem(&dialog, 301, u"NoSuchClass"_s), nullptr);
    ASSERT_TRUE(RegisterControlClass(u"TestNothing"_s, makeNothing));
    EXPECT_EQ(CreateFromDlgItem(&dialog, 301, u"TestNothing"_s), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(301), dialog.first);
}

TEST(ControlClass, ACallersOwnControlReplacesAPlaceholderOutsideLayouts)
{
    // This plain QWidget has no layout and is not a CDialog.
    QWidget form; // not a dialog: found by object name
    auto* placeholder = new QLabel(&form);
    placeholder->setObjectName(CDialog::ObjectNameOf(901));
    // The placeholder's geometry must pass unchanged to the replacing widget.
    placeholder->setGeometry(10, 20, 200, 100);
    auto* above = new QLabel(&form);
    auto* hidden = new QLabel(&form);
    hidden->setObjectName(CDialog::ObjectNameOf(902));
    hidden->hide();

    auto* grid = new QWidget; // made without a parent
    // This overload takes a widget the caller made and returns bool. The widget is reparented to
    // the form, takes the placeholder's geometry and takes the object name ObjectNameOf(901),
    // which the test expects to be "id901".
    ASSERT_TRUE(CreateFromDlgItem(&form, 901, grid));
    EXPECT_EQ(grid->parentWidget(), &form);
    EXPECT_EQ(grid->geometry(), QRect(10, 20, 200, 100));
    EXPECT_EQ(grid->objectName(), u"id901"_s);
    // Stacked where the placeholder was: below the later sibling.
    const QObjectList children = form.children();
    // "above" was created after the placeholder; the grid coming before it in children() shows it
    // took the placeholder's stacking position.
    EXPECT_LT(children.indexOf(grid), children.indexOf(above));

    auto* second = new QWidget(&form);
    ASSERT_TRUE(CreateFromDlgItem(&form, 902, second));
    form.show();
    // The form is shown, yet the widget that replaced the hidden item 902 stays hidden.
    EXPECT_FALSE(second->isVisible()); // a hidden placeholder gives a hidden control
    EXPECT_TRUE(grid->isVisible());

    auto* orphan = new QWidget(&form);
    // There is no item 903, so the call fails. ReplaceWidget also fails when a widget would
    // replace itself or when there is no widget to replace.
    EXPECT_FALSE(CreateFromDlgItem(&form, 903, orphan));
    EXPECT_FALSE(ReplaceWidget(orphan, orphan));
    EXPECT_FALSE(ReplaceWidget(nullptr, orphan));
}

} // namespace
