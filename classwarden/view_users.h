#pragma once

// The Users page (2): the users as a grid (login, first and last name,
// group chosen from the groups, user folder shown read-only), New and
// Delete, the import of users from a CSV file and the removal of a user's
// password from the user's result file.

#include "classwarden/list_page.h"

#include <QHash>
#include <QStringList>

class CViewUsers : public CListPage
{
    Q_OBJECT
public:
    explicit CViewUsers(QWidget* parent = nullptr);
    ~CViewUsers() override;

    bool UpdateData(bool saveAndValidate = true) override;

    // IGridNotifier
    bool ValidateCellText(int row, int col, QString& text) override;
    void OnPasted() override;

    void OnNewUser();
    void OnDeleteUser();
    void OnChangePassword();
    void OnImportUsers();
    enum class CsvRead { Read, Refused, Failed };
    // Reads the CSV file into the grid from the focus row on, all of it or
    // nothing: Refused (after naming the lines at fault) for a file with an
    // unclosed quote, a login that is there already or one too long for a
    // user file; Failed (after the file error) when it cannot be read or
    // does not fit the grid.
    CsvRead ReadCsvFile(const QString& path);

    const QStringList& GetGroupNames() const { return m_groupNames; }

protected:
    void OnGridCreated() override;

private:
    // Column 4 offers the groups, column 5 cannot be typed in.
    void ApplyColumnKinds();
    void UpdateRowCommand(CCmdUI& ui) const;
    // The row other than exceptRow whose login is this one (any letter case); -1 for none.
    int LoginRow(const QString& login, int exceptRow) const;

    QStringList m_groupNames;
    const QHash<QString, int>* m_importLogins = nullptr;
};
