#pragma once

// Insert questions (3635): a question or question group of the project's
// database, inserted as it is formatted or as a placeholder that the page
// fills at run time. Whether the placeholder is chosen is kept for the
// program run, never in the profile.

#include "model/questions/database_qa.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class InsertQuestionDlg; }
namespace Editor { class CTreeCtrlQA; }
class CFormatterQA;

class CInsertQuestionDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3635;

    CInsertQuestionDlg(CFormatterQA& formatter, QWidget* parent = nullptr);
    ~CInsertQuestionDlg() override;

    // Given before the dialog runs: loaded and shown when not empty.
    QString databasePath;
    // After OK: the page's HTML of the chosen question (one line).
    QString resultHtml;

    Editor::CTreeCtrlQA& Tree() const;
    // "Create questions dynamically", shared by every use in this run.
    static bool& Dynamic();

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::InsertQuestionDlg> m_ui;
    CFormatterQA& m_formatter;
    CDatabaseQA m_database;
    bool m_loaded = false;
};
