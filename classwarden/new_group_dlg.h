#pragma once

// Picks one of the configuration's user groups for a new set of
// desktop-sharing settings.

#include "platform/classlib/dialog.h"

#include <QStringList>

class QListWidget;

class CNewGroupDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 24;
    explicit CNewGroupDlg(QWidget* parent = nullptr);
    ~CNewGroupDlg() override;

    QStringList m_groups;  // offered
    QString m_strName;     // chosen

    bool OnInitDialog() override;
    QListWidget* GetList() const { return m_list; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QListWidget* m_list;
};
