#pragma once

// The four pages of the import wizard: a welcome, the choice of the other
// database, the choice of its questions and the last word before Finish.
// The wizard changes nothing of the open database; Finish prunes the other
// database in memory to what was ticked, and the question tree takes it in.

#include "controls/dialogs/wizard.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/command_ids.h"

#include <QString>

class CBrowseEdit;
class CTreeCtrlQA;
class QCheckBox;

// Dialog, string and bitmap ids of the wizard.
inline constexpr uint32_t IDD_IMPORT_WELCOME = 3514;
inline constexpr uint32_t IDD_IMPORT_SELECT_DATABASE = 3515;
inline constexpr uint32_t IDD_IMPORT_SELECT_QUESTIONS = 3516;
inline constexpr uint32_t IDD_IMPORT_DONE = 3517;
inline constexpr uint32_t IDB_IMPORT_WATERMARK = 26;
inline constexpr uint32_t IDB_IMPORT_HEADER = 27;
inline constexpr uint32_t IDS_IMPORT_FILTER = 328;
inline constexpr uint32_t IDS_IMPORT_SELECT_DB_TITLE = 329;
inline constexpr uint32_t IDS_IMPORT_SELECT_DB_SUBTITLE = 330;
inline constexpr uint32_t IDS_IMPORT_SELECT_QA_TITLE = 331;
inline constexpr uint32_t IDS_IMPORT_SELECT_QA_SUBTITLE = 332;
inline constexpr uint32_t IDS_ENTER_FILENAME = 1040;
inline constexpr uint32_t IDS_FILE_MUST_EXIST = 1041;
inline constexpr uint32_t IDC_IMPORT_PATH = 151;
inline constexpr uint32_t IDC_IMPORT_TREE = 480;
inline constexpr uint32_t IDC_IMPORT_NEW_IDS = 301;

// What is wrong with a path typed on the database page: the message id, 0
// when the path names an existing file.
uint32_t CheckImportSourcePath(const QString& path);

class CImportWelcomeQA : public CWizardPage
{
    Q_OBJECT
public:
    CImportWelcomeQA();
};

class CImportSelectQADB : public CWizardPage
{
    Q_OBJECT
public:
    CImportSelectQADB();

    // The path of the other database, trimmed.
    QString m_strPath;
    CBrowseEdit* GetPathEdit() const { return m_edit; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CBrowseEdit* m_edit;
};

class CImportSelectQA : public CWizardPage
{
    Q_OBJECT
public:
    CImportSelectQA();
    ~CImportSelectQA() override;

    // The other database, loaded when the page is shown with a path other
    // than the one it was loaded from.
    CDatabaseQA m_database;
    QString m_strPath;
    CTreeCtrlQA* m_tree;
    bool m_bNewIds = false;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QCheckBox* m_newIds;
};

class CImportDoneQA : public CWizardPage
{
    Q_OBJECT
public:
    explicit CImportDoneQA(CImportSelectQA* selection);

    // Prunes the other database to the ticked entries and renews its idents
    // when that was asked for.
    bool OnWizardFinish() override;

private:
    CImportSelectQA* m_pSelect;
};
