#pragma once

// New Group (dialog 3502): the title of the new group (edit 151).

#include "platform/classlib/dialog.h"

class QLineEdit;

class CNewGroupDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CNewGroupDlg(QWidget* parent = nullptr);

    QString m_strTitle;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_title;
};

// Parts of the program's small dialogs. OK and Cancel, named by their ids
// and wired to OnOK and OnCancel; OK is the default button.
class QBoxLayout;
class QPushButton;
QPushButton* AddOkCancelButtons(CDialog& dialog, QBoxLayout& layout);
// The static "&Title:" over the title edit (151), which is returned.
QLineEdit* AddTitleEdit(CDialog& dialog, QBoxLayout& layout);
