#pragma once

// The Groups page (1): the user groups with their description, switches and
// second-language folder, which users belong to the group shown and which
// courses and exams are registered for it (three check lists). Changing the
// group shown stores the page into the group left.

#include "classwarden/form_view_wc.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

class CViewGroups : public CFormViewWC
{
    Q_OBJECT
public:
    enum : uint32_t {
        kGroupList = 401, kUserList = 402, kCourseList = 403, kExamList = 404,
        kTestMode = 301, kNoGroupSelect = 302, kTeamwork = 303,
        kDescription = 151, kAltLangFolder = 152,
    };

    explicit CViewGroups(QWidget* parent = nullptr);
    ~CViewGroups() override;

    bool UpdateData(bool saveAndValidate = true) override;
    // The group shown (its index in the document's list), -1 for none.
    int GetCurrentGroup() const { return m_current; }
    // Stores the page into the group shown and shows the group at the index.
    void SelectGroup(int index);

    void OnNewGroup();
    void OnDeleteGroup();

protected:
    void AddPageLayout(Layout::Pane& root) override;

private:
    bool CanEdit() const;
    void ShowGroup();
    void StoreGroup();
    void SetModified();

    QListWidget* m_groups;
    QListWidget* m_users;
    QListWidget* m_courses;
    QListWidget* m_exams;
    QCheckBox* m_testMode;
    QCheckBox* m_noGroupSelect;
    QCheckBox* m_teamwork;
    QLineEdit* m_description;
    QLineEdit* m_altLangFolder;
    int m_current = -1;
    bool m_filling = false;
};
