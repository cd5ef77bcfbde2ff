#pragma once

// "Save Project" (3671): the list of what has changed in the project and the
// question whether to save it, answered with Yes (IDYES), No (IDNO) or Cancel.

#include "platform/classlib/dialog.h"

#include <QStringList>

#include <memory>

namespace Ui { class SelectToSaveDlg; }

class CSelectToSaveDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CSelectToSaveDlg(const QStringList& changed, QWidget* parent = nullptr);
    ~CSelectToSaveDlg() override;

    bool OnInitDialog() override;

    const QStringList& GetChanged() const { return m_changed; }

private:
    std::unique_ptr<Ui::SelectToSaveDlg> m_ui;
    QStringList m_changed;
};
