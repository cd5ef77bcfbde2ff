/*
 * Declares Setup's wizard pages, each a CInstallStep tied to the application object, through which
 * it reaches the install session and the running sheet. Each page builds its widgets in its
 * constructor and overrides only the hooks it needs from OnInitDialog, OnSetActive,
 * DoDataExchange, OnWizardNext, RunPageTask and OnQueryCancel. Getters hand out a page's inner
 * widgets so other code can reach them.
 */
#pragma once

// The pages of Setup's wizard, on one base that gives them the button texts,
// the question before Cancel and the report of a failed automatic action.

#include "controls/dialogs/wizard.h"

#include <QString>

#include <cstdint>

class CInstallApp;
class CTouchListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;

class CInstallStep : public CWizardPage
{
    Q_OBJECT
public:
    CInstallStep(CInstallApp& app, int32_t id, uint32_t captionId, uint32_t titleId = 0, uint32_t subtitleId = 0);

    // Sets the buttons, then gives Back, Next and Cancel their texts.
    void SetWizardButtons(uint32_t flags) override;
    // False: the sheet stays. Asks the question; on Yes goes to the done
    // page (a page at work stops its work and goes there itself).
    virtual bool OnQueryCancel();
    // Message 9018 with the error's text, or 9017 without one; sets the failed flag.
    void ReportTaskError(const std::exception& error) override;

protected:
    // Adds a word-wrapped label named after id to layout; a stringId of 0 leaves it empty.
    QLabel* AddLabel(class QBoxLayout* layout, uint32_t id, uint32_t stringId = 0);
    // Every page shares this one application object, and through it the session, for its whole
    // life.
    CInstallApp& m_app;
    // Set by a page while its task runs; the base OnQueryCancel then still asks the question but
    // does not jump to the done page.
    bool m_busy = false;
};

class CDummyStep : public CInstallStep
{
    Q_OBJECT
public:
    // Has only a constructor: it adds no widgets and overrides no hooks.
    explicit CDummyStep(CInstallApp& app);
};

class CLangSelStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CLangSelStep(CInstallApp& app);
    bool OnInitDialog() override;
    int32_t OnWizardNext() override;
    QListWidget* GetList() const { return m_list; }

private:
    QListWidget* m_list;
};

class CWelcomeStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CWelcomeStep(CInstallApp& app);
    bool OnInitDialog() override;
};

class CPrepareStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CPrepareStep(CInstallApp& app);
    bool OnSetActive() override;
    int32_t RunPageTask() override;

private:
    QLabel* m_status;
    QProgressBar* m_progress;
};

class CReadmeStep : public CInstallStep
{
    Q_OBJECT
public:
    CReadmeStep(CInstallApp& app, bool accept);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    QTextEdit* GetText() const { return m_text; }
    QCheckBox* GetAccept() const { return m_accept; }

private:
    void updateButtons();
    // Whether this is the accept variant; m_accept is created only then and stays null otherwise.
    bool m_acceptAsked;
    QTextEdit* m_text;
    QCheckBox* m_accept = nullptr;
};

class CSetupTypeStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CSetupTypeStep(CInstallApp& app);
    int32_t OnWizardNext() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QRadioButton* m_typical;
    QRadioButton* m_custom;
    QRadioButton* m_onlyMe;
    QRadioButton* m_everyone;
};

class CFeatureStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CFeatureStep(CInstallApp& app);
    bool OnInitDialog() override;
    CTouchListBox* GetList() const { return m_list; }
    QLineEdit* GetFilter() const { return m_filter; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CTouchListBox* m_list;
    QLineEdit* m_filter;
};

class CSelectPathStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CSelectPathStep(CInstallApp& app);
    bool OnInitDialog() override;
    QLineEdit* GetEdit() const { return m_edit; }
    QPushButton* GetBrowse() const { return m_browse; }
    void OnBrowse();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_browse;
};

class CVerifyReadyStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CVerifyReadyStep(CInstallApp& app);
    bool OnInitDialog() override;
};

class CProgressStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CProgressStep(CInstallApp& app);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int32_t RunPageTask() override;
    bool OnQueryCancel() override;

private:
    QLabel* m_status;
    QLabel* m_package;
    QProgressBar* m_progress;
    // Set once driver installation starts; from then on OnQueryCancel refuses without asking.
    bool m_installingDrivers = false;
};

class CDoneStep : public CInstallStep
{
    Q_OBJECT
public:
    explicit CDoneStep(CInstallApp& app);
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    // On the last page Cancel is let through without the question.
    bool OnQueryCancel() override { return true; }
    // Both texts are picked from the session's flags; OnSetActive puts them into the labels.
    QString GetTitleText() const;
    QString GetBodyText() const;

private:
    QLabel* m_title;
    QLabel* m_text;
};
