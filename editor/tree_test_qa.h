#pragma once

// The question tree of the test dialog: the total duration of the ticked
// questions, shown in an edit as "MM:SS" (from one hour "H:MM:SS"), and the
// database reduced to the ticked questions.

#include "editor/tree_ctrl_qa.h"

#include <QHash>

class QLineEdit;

namespace Editor {

class CTreeTestQA : public CTreeCtrlQA
{
    Q_OBJECT
public:
    explicit CTreeTestQA(QWidget* parent = nullptr);

    // The database the entries come from (kept by the caller) and the edit
    // that shows the total (may be null).
    void SetDatabase(CDatabaseQA* database) { m_database = database; }
    void SetTotalEdit(QLineEdit* edit) { m_totalEdit = edit; }
    bool Fill(CDatabaseQA& database);

    int GetTotalSeconds() const { return m_totalSeconds; }
    // Whether a ticked entry has no entries below it.
    bool HasCheckedLeaf() const;
    // Removes every item whose entry carries no tick from the database (in
    // memory; its file is not written): the entries below one are walked
    // before it, and items still inside an unticked one move up to its
    // parent, so ticked questions of an unticked group stay.
    bool RemoveUncheckedItems(CDatabaseQA& database);

    void OnItemChecked(QTreeWidgetItem* entry, bool checked) override;

private:
    int durationOf(const QString& ident);
    void showTotal();

    CDatabaseQA* m_database = nullptr;
    QLineEdit* m_totalEdit = nullptr;
    int m_totalSeconds = 0;
    QHash<QString, int> m_durations;
};

} // namespace Editor
