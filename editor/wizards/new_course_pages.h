#pragma once

// The pages of the new-course wizard over its record. Each page exchanges
// its controls with the record, checks what it must (the checks themselves
// are course_validation.h's) and leaves the page order to wizard_flows.h.

#include "controls/dialogs/wizard.h"
#include "editor/wizards/wizard_flows.h"

#include <memory>

class CBrowseEdit;
class CRememberedFolder;
class CNewCourseRecord;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// A page of the wizard: its record, and Next through the wizard's page order.
class CNewCourseStep : public CWizardPage
{
    Q_OBJECT
public:
    CNewCourseStep(uint32_t templateId, uint32_t titleId, uint32_t subtitleId, CNewCourseRecord& record);
    int32_t GetNextPageId() override;

protected:
    CNewCourseRecord& m_record;
};

class CWelcomeStep : public CNewCourseStep
{
    Q_OBJECT
public:
    explicit CWelcomeStep(CNewCourseRecord& record);
};

class CSelectTypeStep : public CNewCourseStep
{
    Q_OBJECT
public:
    explicit CSelectTypeStep(CNewCourseRecord& record);
    bool OnSetActive() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QButtonGroup* m_type;
};

class CNewCourseFolderStep : public CNewCourseStep
{
    Q_OBJECT
public:
    explicit CNewCourseFolderStep(CNewCourseRecord& record);
    CBrowseEdit* GetFolderEdit() const { return m_folder; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void updateEnabling();
    // The folder browser of the destination: it starts in the typed folder,
    // the last project folder or the installation's course folder. The
    // edit's new text.
    QString browseDestination();

    QLineEdit* m_title;
    CBrowseEdit* m_folder;
    QButtonGroup* m_mode;
    QComboBox* m_templates;
    QLineEdit* m_subfolder;
    QLineEdit* m_prefix;
    QCheckBox* m_register;
};

class CRegisterCourseStep : public CNewCourseStep
{
    Q_OBJECT
public:
    explicit CRegisterCourseStep(CNewCourseRecord& record);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_id;
    QComboBox* m_category;
    QLineEdit* m_toolset;
    QListWidget* m_groups;
    bool m_filled = false;
};

class CExistingCourseStep : public CNewCourseStep
{
    Q_OBJECT
public:
    CExistingCourseStep(CNewCourseRecord& record, bool copySource);
    ~CExistingCourseStep() override;
    CBrowseEdit* GetFileEdit() const { return m_file; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void updateEnabling();

    bool m_copySource;
    std::unique_ptr<CRememberedFolder> m_remembered;
    QButtonGroup* m_mode;
    QListWidget* m_list;
    CBrowseEdit* m_file;
};

class CCourseOptionsStep : public CNewCourseStep
{
    Q_OBJECT
public:
    explicit CCourseOptionsStep(CNewCourseRecord& record);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QLabel* m_file;
    QLineEdit* m_title;
    QLineEdit* m_subfolder;
    QLineEdit* m_prefix;
    CBrowseEdit* m_database;
};

class CReadyStep : public CNewCourseStep
{
    Q_OBJECT
public:
    explicit CReadyStep(CNewCourseRecord& record);
};

// Builds the sheet of the command over the record (pages added, order set,
// project type preset) and runs it: ID_WIZFINISH when it was finished.
int RunNewCourseSheet(NewCourseFlow::Command command, CNewCourseRecord& record, QWidget* parent);
