#pragma once

// Dialog 16 "Text": the user file's XML rendered as coloured markup, in an
// HTML control (child 901) that fills the dialog.

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/dialog.h"

class CHtmlCtrl;

class CViewXMLSrcDlg : public CDialog, public CCmdTarget
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 16;
    static constexpr uint32_t kHtmlId = 901;

    explicit CViewXMLSrcDlg(const QString& html, QWidget* parent = nullptr);
    ~CViewXMLSrcDlg() override;

    bool OnInitDialog() override;
    CHtmlCtrl* GetHtmlCtrl() const { return m_html; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
    CHtmlCtrl* m_html = nullptr;
};
