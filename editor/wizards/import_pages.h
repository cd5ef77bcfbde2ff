#pragma once

// The pages of the course import wizard: the course to import from, its
// pages to tick, where they go in the open course, and the last word, whose
// Finish prunes the import manifest to the ticked pages with new identifiers.

#include "controls/dialogs/wizard.h"
#include "editor/wizards/course_import.h"
#include "model/config/content_array.h"
#include "model/course/manifest.h"

class CBrowseEdit;
class CContentViewCtrl;
class QButtonGroup;
class QCheckBox;
class QListWidget;

class CImportSelectManifestStep : public CWizardPage
{
    Q_OBJECT
public:
    CImportSelectManifestStep();

    QString m_strPath;
    int m_mode = 0; // 0 registered course, 1 other course
    bool m_registeredAvailable = false;
    CBrowseEdit* GetPathEdit() const { return m_edit; }
    int32_t GetNextPageId() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void updateEnabling();

    CCourseArray m_courses{true};
    QButtonGroup* m_modes;
    QListWidget* m_list;
    CBrowseEdit* m_edit;
};

class CImportSelectPagesStep : public CWizardPage
{
    Q_OBJECT
public:
    explicit CImportSelectPagesStep(CImportSelectManifestStep& source);

    CManifest m_manifest;
    QString m_strLoadedPath;
    CContentViewCtrl* GetTree() const { return m_tree; }
    // Loads the chosen course's manifest into the tree unless it is the one
    // loaded last; false (said to the person, nothing remembered) when it
    // does not load.
    bool LoadSource();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CImportSelectManifestStep& m_source;
    CContentViewCtrl* m_tree;
    QCheckBox* m_extended;
};

class CImportInsertStep : public CWizardPage
{
    Q_OBJECT
public:
    CImportInsertStep();
    ImportPosition m_position = ImportPosition::Below;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QButtonGroup* m_positions;
};

class CImportDoneStep : public CWizardPage
{
    Q_OBJECT
public:
    explicit CImportDoneStep(CImportSelectPagesStep& pages);
    bool OnWizardFinish() override;

private:
    CImportSelectPagesStep& m_pages;
};
