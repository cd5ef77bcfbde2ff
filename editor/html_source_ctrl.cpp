/*
 * Puts the source view into a dialog where a placeholder control stood. It takes the placeholder's
 * parent, geometry, size policy, layout slot, tab position, object name and visibility, and then
 * deletes the placeholder.
 */
#include "editor/html_source_ctrl.h"

#include "platform/classlib/dialog.h"

#include <QLayout>

CHtmlSourceCtrl::CHtmlSourceCtrl(QWidget* parent) : CViewSource(parent)
{
    HideSelectionMargin();
}

bool CHtmlSourceCtrl::CreateFromPlaceholder(uint32_t controlId, CDialog& dialog)
{
    QWidget* placeholder = dialog.GetDlgItem(controlId);
    if (!placeholder || placeholder == this)
        return false;
    QWidget* parent = placeholder->parentWidget();
    setParent(parent);
    setGeometry(placeholder->geometry());
    setSizePolicy(placeholder->sizePolicy());
    if (QLayout* layout = parent ? parent->layout() : nullptr) {
        // The placeholder may sit in a nested layout of the parent's.
        if (QLayoutItem* item = layout->replaceWidget(placeholder, this, Qt::FindChildrenRecursively))
            delete item;
    }
    // This is set while the placeholder still exists, so the control is placed right after it in
    // the focus chain and keeps that place once the placeholder is deleted.
    QWidget::setTabOrder(placeholder, this);
    const bool visible = placeholder->isVisibleTo(parent);
    delete placeholder;
    setObjectName(CDialog::ObjectNameOf(controlId));
    setVisible(visible);
    return true;
}
