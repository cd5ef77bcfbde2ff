/*
 * Holds a mutex-guarded map from case-folded class names to factories, creates controls through
 * it, and swaps a created control into a form in place of a placeholder widget found by control
 * identifier. CreateFromDlgItem chains these steps: it finds the placeholder, creates the control
 * beside it, and then ReplaceWidget copies the placeholder's identity, layout slot, stacking, tab
 * position and visibility before deleting it.
 */
#include "platform/classlib/control_class.h"

#include "platform/classlib/dialog.h"

#include <QHash>
#include <QLayout>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

namespace {

struct ClassTable
{
    QMutex mutex;
    QHash<QString, ControlFactory> factories; // keyed by the case-folded name
};

ClassTable& table()
{
    static ClassTable instance;
    return instance;
}

QString keyOf(const QString& className)
{
    // Case folding makes "MyGrid" and "mygrid" the same key.
    return className.toCaseFolded();
}

QWidget* findDlgItem(QWidget* parent, uint32_t controlId)
{
    if (!parent)
        return nullptr;
    // A CDialog's own lookup is used when the parent is one; otherwise the child is searched for
    // by its "id<n>" object name, for example "id1001".
    if (auto* dialog = qobject_cast<CDialog*>(parent))
        return dialog->GetDlgItem(controlId);
    return parent->findChild<QWidget*>(CDialog::ObjectNameOf(controlId));
}

} // namespace

bool RegisterControlClass(const QString& className, ControlFactory factory)
{
    if (className.isEmpty() || !factory)
        return false;
    ClassTable& classes = table();
    QMutexLocker lock(&classes.mutex);
    auto it = classes.factories.constFind(keyOf(className));
    // Registering the same factory twice succeeds; a different factory under the same name is
    // refused and the old one is kept.
    if (it != classes.factories.cend())
        return it.value() == factory;
    classes.factories.insert(keyOf(className), factory);
    return true;
}

ControlFactory FindControlClass(const QString& className)
{
    ClassTable& classes = table();
    QMutexLocker lock(&classes.mutex);
    return classes.factories.value(keyOf(className), nullptr);
}

QWidget* CreateControl(const QString& className, QWidget* parent)
{
    const ControlFactory factory = FindControlClass(className);
    return factory ? factory(parent) : nullptr;
}

bool ReplaceWidget(QWidget* placeholder, QWidget* control)
{
    if (!placeholder || !control || placeholder == control)
        return false;
    QWidget* parent = placeholder->parentWidget();
    if (control->parentWidget() != parent)
        control->setParent(parent);
    control->setObjectName(placeholder->objectName());
    control->setGeometry(placeholder->geometry());
    control->setSizePolicy(placeholder->sizePolicy());
    control->setMinimumSize(placeholder->minimumSize());
    control->setMaximumSize(placeholder->maximumSize());
    control->setEnabled(placeholder->isEnabled());
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, control);
    // Stacked just under the placeholder, so that once the placeholder is deleted the control
    // holds its place among its siblings.
    control->stackUnder(placeholder);
    // Right after the placeholder in the tab order, which it then leaves.
    // Qt orders only widgets that take the focus, and placeholders often do
    // not, so both take it for the moment.
    const Qt::FocusPolicy controlPolicy = control->focusPolicy();
    placeholder->setFocusPolicy(Qt::TabFocus);
    control->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(placeholder, control);
    control->setFocusPolicy(controlPolicy);
    // Only an explicit hide() of the placeholder is carried over; otherwise, a control added to a
    // parent that is already visible needs show() to appear.
    const bool explicitlyHidden = placeholder->testAttribute(Qt::WA_WState_ExplicitShowHide)
                                  && placeholder->testAttribute(Qt::WA_WState_Hidden);
    if (explicitlyHidden)
        control->hide();
    else if (parent && parent->isVisible())
        control->show();
    // Deleted last, after every property, the layout slot and the tab link have been taken from
    // it.
    delete placeholder;
    return true;
}

QWidget* CreateFromDlgItem(QWidget* parent, uint32_t controlId, const QString& className)
{
    QWidget* placeholder = findDlgItem(parent, controlId);
    if (!placeholder)
        return nullptr;
    // Created under the placeholder's own parent, which may be a nested widget rather than the
    // parent that was passed in.
    QWidget* control = CreateControl(className, placeholder->parentWidget());
    if (!control)
        return nullptr;
    ReplaceWidget(placeholder, control);
    return control;
}

bool CreateFromDlgItem(QWidget* parent, uint32_t controlId, QWidget* control)
{
    return ReplaceWidget(findDlgItem(parent, controlId), control);
}
