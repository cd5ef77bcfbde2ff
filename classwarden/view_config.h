#pragma once

// The Configuration page: which configuration file is loaded, where the
// learners' data live (local files, a database, a learning management
// system), the default user folder, the connection in use, the LMS address,
// how learners log in, and whether unregistered learners may log in.
// "Connect..." edits the configuration's connections.

#include "classwarden/form_view_wc.h"

class QButtonGroup;

class CViewConfig : public CFormViewWC
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 10;
    explicit CViewConfig(QWidget* parent = nullptr);
    ~CViewConfig() override;

    bool UpdateData(bool saveAndValidate = true) override;

    // The buttons' actions, callable from tests.
    void OnBrowse();
    void OnConnect();
    void OnDataModeClicked();

protected:
    void AddPageLayout(Layout::Pane& root) override;

private:
    void setModified();

    QWidget* m_body = nullptr;
    QButtonGroup* m_modes = nullptr;
    QButtonGroup* m_logins = nullptr;
    QString m_notLoaded;
    bool m_loading = false;
};
