#pragma once

// The New Database dialog (3513): destination folder (151, a folder browse
// edit), file name (152), "Copy templates" (301) and "Overwrite existing
// files" (302). OK checks the folder and the name first.

#include "platform/classlib/dialog.h"

#include <QString>

class CBrowseEdit;
class QCheckBox;
class QLineEdit;

// What is wrong with the folder and name typed for a new database: the
// message id (0 when both are fine) and the text for its "%1".
struct NewDatabaseCheck
{
    uint32_t messageId = 0;
    QString insertion;
    bool inName = false; // the name is at fault, not the folder
};
NewDatabaseCheck CheckNewDatabaseInput(const QString& folder, const QString& name);

class CNewProjectDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CNewProjectDlg(QWidget* parent = nullptr);
    ~CNewProjectDlg() override;

    QString m_strFolder;
    QString m_strName;
    bool m_bCopyTemplates = true;
    bool m_bOverwrite = false;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CBrowseEdit* m_folder;
    QLineEdit* m_name;
    QCheckBox* m_copy;
    QCheckBox* m_overwrite;
};
