#pragma once

// Project Properties: the project settings kept in the manifest, exchanged
// directly with them. A course (dialog 3500) has a description, the page
// subfolder, the file-name prefix and the question database; an exam
// (3501) also the number of questions and the duration (3 to 3000 each)
// and whether the questions are shuffled.

#include "platform/classlib/dialog.h"

#include <memory>

class CProjectInfo;
namespace Ui { class ProjectPropertiesDlg; }

class CProjectPropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD_COURSE = 3500;
    static constexpr uint32_t IDD_EXAM = 3501;
    static constexpr int kMinimum = 3;
    static constexpr int kMaximum = 3000;

    // The database's file dialog starts in the project folder.
    CProjectPropertiesDlg(CProjectInfo& info, const QString& projectFolder, QWidget* parent = nullptr);
    ~CProjectPropertiesDlg() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CProjectInfo& m_info;
    std::unique_ptr<Ui::ProjectPropertiesDlg> m_ui;
};
