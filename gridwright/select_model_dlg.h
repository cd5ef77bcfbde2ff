#pragma once

// The dialog that adds a curve entry (dialog 206): a name (string 104 to
// start with) and one of the curve factory's kinds, the first one selected.

#include "platform/classlib/dialog.h"

#include <QString>

class QListWidget;
class QLineEdit;

class CSelectModelDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 206;
    enum ControlId : uint32_t { IdName = 151, IdKinds = 401 };
    static constexpr uint32_t kDefaultNameId = 104;

    explicit CSelectModelDlg(QWidget* parent = nullptr);

    // The kind's index in the factory's list and the typed name.
    int m_nKind = 0;
    QString m_strName;

    bool OnInitDialog() override;

    // Runs the dialog; true on OK with the kind and name given back.
    static bool Ask(QWidget* parent, int& kind, QString& name);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_name = nullptr;
    QListWidget* m_kinds = nullptr;
};
