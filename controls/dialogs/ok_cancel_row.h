#pragma once

// The OK and Cancel row at the foot of a dialog: buttons 1 and 2 (IDOK and
// IDCANCEL), which run the dialog's OnOK and OnCancel. Their texts are the
// standard ones Qt translates until the dialog's resource entry names
// controls 1 and 2.

class CDialog;
class QBoxLayout;
class QDialogButtonBox;

QDialogButtonBox* AddOkCancelRow(CDialog* dialog, QBoxLayout* layout);
