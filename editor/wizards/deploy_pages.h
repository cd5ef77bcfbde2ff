#pragma once

// The pages of the installation package wizard: the package type, the
// archive or the setup program's folder and names, and the course's
// registration texts that the setup program carries.

#include "controls/dialogs/wizard.h"

#include <QString>

class CBrowseEdit;
class CNewCourseRecord;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Deploy {

// What the pages collect beside the record's course ID, category, title,
// toolset and exam flag.
struct DeployData
{
    explicit DeployData(CNewCourseRecord& wizardRecord);

    CNewCourseRecord& record;
    int32_t packageType = 1; // 0 setup program, 1 archive
    QString archiveFolder;
    QString archiveName;
    int32_t format = 0; // 0 ZIP, 1 cabinet
    QString setupFolder;
    QString programName = QStringLiteral("Setup");
    QString targetFolder; // "Books<language>/<course ID>" at first
    QString userGroup = QStringLiteral("ALL");
};

class CDeployStep : public CWizardPage
{
    Q_OBJECT
public:
    CDeployStep(uint32_t templateId, uint32_t titleId, DeployData& data);

protected:
    DeployData& m_data;
};

class CWelcomeStep : public CDeployStep
{
    Q_OBJECT
public:
    explicit CWelcomeStep(DeployData& data);
};

class CDeployType : public CDeployStep
{
    Q_OBJECT
public:
    explicit CDeployType(DeployData& data);
    bool OnSetActive() override;
    int32_t GetNextPageId() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QButtonGroup* m_type;
};

class CDeployZip : public CDeployStep
{
    Q_OBJECT
public:
    explicit CDeployZip(DeployData& data);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CBrowseEdit* m_folder;
    QLineEdit* m_name;
    QButtonGroup* m_format;
};

class CDeploySetup : public CDeployStep
{
    Q_OBJECT
public:
    explicit CDeploySetup(DeployData& data);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CBrowseEdit* m_folder;
    QLineEdit* m_name;
    QLineEdit* m_target;
};

class CDeployRegister : public CDeployStep
{
    Q_OBJECT
public:
    explicit CDeployRegister(DeployData& data);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_id;
    QLineEdit* m_title;
    QComboBox* m_category;
    QLineEdit* m_toolset;
    QLineEdit* m_group;
    QCheckBox* m_exam;
    bool m_filled = false;
};

class CReadyStep : public CDeployStep
{
    Q_OBJECT
public:
    explicit CReadyStep(DeployData& data);
};

// Runs the sheet over the data: ID_WIZFINISH when it was finished.
int RunDeploySheet(DeployData& data, QWidget* parent);

} // namespace Deploy
