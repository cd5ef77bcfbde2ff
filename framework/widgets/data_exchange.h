#pragma once

#include <QString>

#include <cstdint>

class CDialog;
class QLineEdit;
class QWidget;

// Dialog data exchange for numbers and file names, used from a dialog's
// DoDataExchange(saveAndValidate). Each returns false when the exchange
// fails: the message has been shown and the focus is back on the control.

// Exchanges a double with an edit control: on save the text (at most 80
// characters) is read with ParseDouble (message 1012 when anything but blanks
// follows the number, or on overflow); on load the value is written as "%lg".
bool DDX_TextDouble(CDialog& dialog, bool saveAndValidate, uint32_t controlId, double& value);

// On save: checks the value against the bounds; flag 8 makes the minimum,
// flag 4 the maximum exclusive (messages 1013 to 1016 with the bound).
bool DDV_DoubleRange(bool saveAndValidate, double value, double minimum, double maximum, unsigned flags,
                     QWidget* control = nullptr);

// Exchanges an int with an edit control: on save the trimmed text must be
// a whole number in the int range (message 61712 otherwise); on load the
// value is written in decimal.
bool DDX_TextInt(CDialog& dialog, bool saveAndValidate, uint32_t controlId, int& value);
// The same with the edit itself, for forms that are not dialogs; a null
// edit exchanges nothing.
bool DDX_TextInt(QLineEdit* edit, bool saveAndValidate, int& value);

// The same for an unsigned number: on save the trimmed text must be decimal
// digits within 32 bits (message 61719 otherwise).
bool DDX_TextUInt(CDialog& dialog, bool saveAndValidate, uint32_t controlId, uint32_t& value);

// On save: the value must lie between the bounds, both included (message
// 61714 with the two bounds).
bool DDV_MinMaxInt(bool saveAndValidate, int value, int minimum, int maximum, QWidget* control = nullptr);

// On save: trims the name in place; messages 1040 (empty), 61696 (a
// character that a file name cannot hold), 1041 (mustExist and nothing by
// that name exists).
bool DDV_FileName(bool saveAndValidate, QString& name, bool mustExist, QWidget* control = nullptr);
