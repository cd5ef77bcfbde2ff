#pragma once

// A dialog that edits a numbered list of profile entries (CIniInfo): a list
// of titles (401) with New (201), Delete (202), Up (203) and Down (204), the
// fields of the current entry (151, 152) and a folder button (205) beside
// the command field. OK stores the list anew as numbers 1 to n in list
// order; Cancel stores nothing. CLessonDlg (dialog 3051) edits the lessons
// menu.

#include "framework/core/ini_info.h"
#include "platform/classlib/dialog.h"

#include <memory>
#include <vector>

class CFolderButton;
class QLineEdit;
class QListWidget;
class QPushButton;

class CIniMenuDlg : public CDialog, public IIniFields
{
    Q_OBJECT
public:
    static constexpr uint32_t IDC_LIST = 401;
    static constexpr uint32_t IDC_NEW = 201;
    static constexpr uint32_t IDC_DELETE = 202;
    static constexpr uint32_t IDC_UP = 203;
    static constexpr uint32_t IDC_DOWN = 204;
    static constexpr uint32_t IDC_FOLDER_BUTTON = 205;

    CIniMenuDlg(uint32_t dialogId, const QString& profileKey, QWidget* parent = nullptr);
    ~CIniMenuDlg() override;

    bool OnInitDialog() override;

    const QString& GetProfileKey() const { return m_profileKey; }
    int GetCurrent() const { return m_current; }
    const std::vector<std::unique_ptr<CIniInfo>>& GetEntries() const { return m_entries; }

    // The list's buttons, as the user presses them.
    void OnNew();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnSelect(int index);
    // Leaving the title field.
    void OnTitleEdited();

    QString GetFieldText(uint32_t controlId) const override;
    void SetFieldText(uint32_t controlId, const QString& text) override;

protected:
    virtual void UpdateButtons() = 0;
    virtual void ClearEditFields() = 0;
    virtual bool BrowseCommand() = 0;
    virtual std::unique_ptr<CIniInfo> CreateInfo() const = 0;
    // The title the list shows for an entry.
    virtual QString ListText(const CIniInfo& info) const = 0;

    // Saves the list when taking the controls' data.
    bool DoDataExchange(bool saveAndValidate) override;

    QListWidget* List() const;
    CFolderButton* FolderButton() const;
    void EnableItem(uint32_t controlId, bool enable);

private:
    void TakeFields();
    void ShowCurrent();
    void FillList();
    void Swap(int other);
    void FocusOkFrom(uint32_t controlId);

    QString m_profileKey;
    std::vector<std::unique_ptr<CIniInfo>> m_entries;
    int m_current = -1;
    bool m_filling = false;
};

namespace Ui { class LessonDlg; }

class CLessonDlg : public CIniMenuDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3051;

    explicit CLessonDlg(const QString& profileKey, QWidget* parent = nullptr);
    ~CLessonDlg() override;

protected:
    void UpdateButtons() override;
    void ClearEditFields() override;
    // Asks for a file: its path becomes the command, "&" and its title the
    // title. False when cancelled.
    bool BrowseCommand() override;
    std::unique_ptr<CIniInfo> CreateInfo() const override;
    QString ListText(const CIniInfo& info) const override;

private:
    std::unique_ptr<Ui::LessonDlg> m_ui;
};
