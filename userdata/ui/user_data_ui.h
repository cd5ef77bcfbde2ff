#pragma once

// The user-data store's host on the class layer: its questions go through
// the message-box presenter (tests answer them with MessageBoxRecorder), its
// login dialog is CLogInDialog, "LastUser" lives in the application's
// profile section "Settings", and a close request closes the main window
// unless the program sets its own.

#include "userdata/user_data_base.h"
#include "userdata/user_data_host.h"

#include <functional>

class QComboBox;
class QListWidget;

class CUserDataMessageBoxHost : public IUserDataHost
{
public:
    // Installs itself for its lifetime, restoring the host before it afterwards.
    CUserDataMessageBoxHost();
    ~CUserDataMessageBoxHost() override;

    UserDataAnswer Ask(uint32_t messageId, const QString& text, UserDataQuestion kind) override;
    bool RunLogInDialog(QString& loginName, QString& password) override;
    QString SettingsKey() const override;
    void RequestClose() override;

    // What a close request does; the default closes the main window.
    void SetCloseRequest(std::function<void()> closeRequest) { m_closeRequest = std::move(closeRequest); }

private:
    std::function<void()> m_closeRequest;
    IUserDataHost* m_previous = nullptr;
};

// The workspace lists filled into a combo box or a list widget.
class CComboBoxListTarget : public IListTarget
{
public:
    explicit CComboBoxListTarget(QComboBox& comboBox) : m_comboBox(comboBox) {}
    void Clear() override;
    void Add(const QString& text) override;

private:
    QComboBox& m_comboBox;
};

class CListWidgetListTarget : public IListTarget
{
public:
    explicit CListWidgetListTarget(QListWidget& listWidget) : m_listWidget(listWidget) {}
    void Clear() override;
    void Add(const QString& text) override;

private:
    QListWidget& m_listWidget;
};
