/*
 * Implements the user-data host on the application layer: questions become message boxes, the
 * login goes through CLogInDialog, and the settings key and the default close come from the
 * running application. Each host installs itself as the current host when constructed and puts
 * back the one it replaced when destroyed, so hosts have to be destroyed in the reverse order of
 * their creation. Two list targets pass the store's Clear and Add calls straight to a QComboBox or
 * a QListWidget.
 */
#include "userdata/ui/user_data_ui.h"

#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "userdata/ui/log_in_dialog.h"

#include <QComboBox>
#include <QListWidget>

CUserDataMessageBoxHost::CUserDataMessageBoxHost() : m_previous(IUserDataHost::setCurrent(this)) {}

CUserDataMessageBoxHost::~CUserDataMessageBoxHost()
{
    IUserDataHost::setCurrent(m_previous);
}

UserDataAnswer CUserDataMessageBoxHost::Ask(uint32_t messageId, const QString& text, UserDataQuestion kind)
{
    MessageBoxRequest request;
    request.text = text;
    request.stringId = messageId;
    switch (kind) {
    case UserDataQuestion::Ok:
        request.flags = MB_OK | MB_ICONEXCLAMATION;
        break;
    case UserDataQuestion::YesNo:
        request.flags = MB_YESNO | MB_ICONQUESTION;
        break;
    case UserDataQuestion::YesNoStop:
        request.flags = MB_YESNO | MB_ICONERROR;
        break;
    }
    const int answer = ShowMessageBox(request);
    // An Ok question has only one answer, whatever the box returns; for the other kinds anything
    // but IDYES, a dismissed box included, counts as No.
    if (kind == UserDataQuestion::Ok)
        return UserDataAnswer::Ok;
    return answer == IDYES ? UserDataAnswer::Yes : UserDataAnswer::No;
}

bool CUserDataMessageBoxHost::RunLogInDialog(QString& loginName, QString& password)
{
    CWinApp* app = AfxGetApp();
    CLogInDialog dialog(app ? app->GetMainWnd() : nullptr);
    // Only the name is preset, so the password edit starts empty; on cancel both arguments keep
    // the values they came in with.
    dialog.m_strLoginName = loginName;
    if (dialog.DoModal() != IDOK)
        return false;
    loginName = dialog.m_strLoginName;
    password = dialog.m_strPassword;
    return true;
}

QString CUserDataMessageBoxHost::SettingsKey() const
{
    const CWinApp* app = AfxGetApp();
    // With no application object the key is empty, and ReadLastUser and WriteLastUser then do
    // nothing.
    return app ? app->GetSectionKey(QStringLiteral("Settings")) : QString();
}

void CUserDataMessageBoxHost::RequestClose()
{
    if (m_closeRequest) {
        m_closeRequest();
        return;
    }
    if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd())
        QMetaObject::invokeMethod(app->GetMainWnd(), "close", Qt::QueuedConnection);
}

void CComboBoxListTarget::Clear()
{
    m_comboBox.clear();
}

void CComboBoxListTarget::Add(const QString& text)
{
    m_comboBox.addItem(text);
}

void CListWidgetListTarget::Clear()
{
    m_listWidget.clear();
}

void CListWidgetListTarget::Add(const QString& text)
{
    m_listWidget.addItem(text);
}
