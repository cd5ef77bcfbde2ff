#pragma once

// Restore Files (3689): every entry of the project's backup archive in
// archive order, with its name (411) and local date (412), all unchecked.
// OK gives the checked entries' archive indexes in list order; restoring
// them is the caller's (CBackupRestore::Restore).

#include "editor/course/backup_restore.h"
#include "platform/classlib/dialog.h"

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ui { class RestoreFilesDlg; }

class CRestoreFilesDlg : public CDialog
{
    Q_OBJECT
public:
    // restore: opened, kept by the caller.
    explicit CRestoreFilesDlg(const CBackupRestore& restore, QWidget* parent = nullptr);
    ~CRestoreFilesDlg() override;

    // The date as the C library's "%c" writes it; empty when there is none.
    static QString FormatDate(const QDateTime& when);

    std::vector<uint64_t> m_checked;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void checkAll(bool checked);

    std::unique_ptr<Ui::RestoreFilesDlg> m_ui;
    const CBackupRestore& m_restore;
};
