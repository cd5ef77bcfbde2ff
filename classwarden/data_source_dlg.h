#pragma once

// Asks for a data source: SQLite (a database file) or PostgreSQL (host,
// port, database, user name and password). OK opens it, so the connection
// is tested (in the data exchange, so that every way to OK tests it); a failure shows the driver's texts, without the password, and
// the dialog stays open. After OK the initialisation string is in
// m_strInitString.

#include "classwarden/core/data_source.h"
#include "platform/classlib/dialog.h"

class QComboBox;
class QLineEdit;
class QStackedWidget;

class CDataSourceDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 25;
    explicit CDataSourceDlg(QWidget* parent = nullptr);
    ~CDataSourceDlg() override;

    CDataSourceFields m_fields;
    QString m_strInitString;

    void OnBrowse();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void showDriverFields();

    QComboBox* m_driver;
    QStackedWidget* m_pages;
    QLineEdit* m_file;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
};
