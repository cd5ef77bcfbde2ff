#pragma once

// Quick edit (3641): one piece of HTML edited as text in the source control,
// shown through the pretty printer. The caller sets the text, runs the
// dialog and reads the text back after OK. With the title "Comment" the text
// is a comment's: one that would end the comment early is refused and the
// dialog stays open.

#include "controls/layout/layout_dialog.h"

#include <QString>

#include <cstdint>
#include <memory>

class CHtmlSourceCtrl;

namespace Ui { class QuickEditDlg; }

inline constexpr uint32_t IDD_QUICK_EDIT = 3641;
inline constexpr uint32_t IDS_QUICK_EDIT_HTML = 963;
inline constexpr uint32_t IDS_QUICK_EDIT_COMMENT = 964;
// A comment text holding "-->" or "--!>" (or starting with ">" or "->").
inline constexpr uint32_t IDS_COMMENT_TEXT_REFUSED = 529;

class CQuickEditDlg : public CLayoutDialog
{
    Q_OBJECT
public:
    explicit CQuickEditDlg(uint32_t titleId, QWidget* parent = nullptr);
    ~CQuickEditDlg() override;

    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

    CHtmlSourceCtrl* GetSource() const { return m_source; }
    bool IsCommentEditing() const { return m_titleId == IDS_QUICK_EDIT_COMMENT; }

    QString m_text;

private:
    uint32_t m_titleId;
    std::unique_ptr<Ui::QuickEditDlg> m_ui;
    CHtmlSourceCtrl* m_source = nullptr;
};
