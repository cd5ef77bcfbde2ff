#pragma once

// The process-wide table of custom control classes. Forms name custom
// controls as promoted widgets, so uic builds those directly; this table
// serves what happens at run time: a control registers its class name once
// with a factory, code creates controls by class name, and a control can
// take the place of a form's placeholder widget.

#include <QString>

#include <cstdint>

class QWidget;

// Makes a control of the class as a child of the parent.
using ControlFactory = QWidget* (*)(QWidget* parent);

// Registers the class name (compared without regard to case) with the
// factory. True when the name is now registered with this factory, also
// when it already was; false when another factory owns the name, or the
// name is empty or the factory null.
bool RegisterControlClass(const QString& className, ControlFactory factory);
// The factory registered under the name, or null.
ControlFactory FindControlClass(const QString& className);
// A new control of the class as a child of the parent, or null when the
// class is not registered or its factory made nothing.
QWidget* CreateControl(const QString& className, QWidget* parent);

// Puts the control in place of the placeholder: same parent, identifier
// (object name), geometry, place in a layout, stacking and tab order,
// enabled and visible state; the placeholder is deleted. False, and nothing
// changed, when either is null or they are the same widget.
bool ReplaceWidget(QWidget* placeholder, QWidget* control);
// Finds the parent's child control with the identifier (a CDialog's
// GetDlgItem, else the child named "id<control id>") and puts a new control
// of the class in its place. The new control, or null (the placeholder kept)
// when there is no such child or the class cannot be created.
QWidget* CreateFromDlgItem(QWidget* parent, uint32_t controlId, const QString& className);
// The same with a control the caller has made.
bool CreateFromDlgItem(QWidget* parent, uint32_t controlId, QWidget* control);
