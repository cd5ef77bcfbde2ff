#pragma once

// The launcher's message: a rich-text file shown with an OK button.

#include "platform/classlib/dialog.h"

class QTextEdit;

class CPostInstallDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CPostInstallDlg(const QString& messageFile, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    QTextEdit* GetText() const { return m_text; }

private:
    QString m_messageFile;
    QTextEdit* m_text;
};
