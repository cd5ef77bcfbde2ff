#pragma once

// Item Properties: a course item's title, its page, its icon and whether it
// shows in the course. A page chosen with the browse button is taken
// relative to the project folder; one outside it is refused with message
// 506 and the field keeps its text. An item with children has the folder
// images and no icon to choose.

#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class ItemPropertiesDlg; }

class CItemPropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3605;

    explicit CItemPropertiesDlg(QWidget* parent = nullptr);
    ~CItemPropertiesDlg() override;

    // Given by the caller; folders end in "/".
    QString m_projectFolder;
    QString m_pageFolder; // where the file dialog starts
    bool m_hasChildren = false;

    // Exchanged with the controls.
    QString m_title;
    QString m_link;  // relative to the project folder
    int m_icon = 1;  // entry of the icon list
    bool m_visible = true;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::ItemPropertiesDlg> m_ui;
    QString m_textBeforeBrowse;
};
