#pragma once

// What the page dialogs share: combo boxes filled from ";"-separated lists,
// a file chosen relative to a folder, and the exchange between a file path
// edit and a CSS url(...) value.

#include <QString>

#include <cstdint>

class CDialog;
class QWidget;

// Each ";"-separated field of the text (or of the string resource) is added
// to the dialog's combo box, in order.
void FillComboFromList(CDialog& dialog, uint32_t controlId, const QString& text);
void FillComboFromResource(CDialog& dialog, uint32_t controlId, uint32_t stringId);

// The file dialog (open mode, the filter of the string resource) starting in
// the base folder; on OK the chosen file relative to that folder ("/"
// between steps), or its full path when it lies outside. False on Cancel,
// with the path unchanged.
bool BrowseRelativeFile(QString& path, const QString& baseFolder, uint32_t filterId, QWidget* parent = nullptr);

// Loading shows the path the url(...) value names (the value itself keeps
// its text); saving makes the edit's path the url(...) value, with "/"
// separators, or an empty value for an empty edit.
void DDX_CssUrl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& value);
