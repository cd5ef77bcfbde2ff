#pragma once

// Insert Snippet (3695): one of the templates' snippets, its description,
// and its parameters in a property grid. OK keeps the values in the
// templates held in memory, so the next use of the snippet starts with them.

#include "editor/dialogs/snippet_list.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class InsertSnippetDlg; }
class CXmlPropertyGrid;

class CInsertSnippetDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3695;

    CInsertSnippetDlg(CSnippetList& snippets, QWidget* parent = nullptr);
    ~CInsertSnippetDlg() override;

    int32_t selectedIndex = 0;

    CXmlPropertyGrid* Grid() const { return m_grid; }

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void showSnippet();

    std::unique_ptr<Ui::InsertSnippetDlg> m_ui;
    CSnippetList& m_snippets;
    CXmlPropertyGrid* m_grid = nullptr;
};
