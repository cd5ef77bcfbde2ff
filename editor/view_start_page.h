#pragma once

// The Start Page tab: the start page of the templates folder. Only what the
// page views ask of it is here.

#include "platform/webview/html_view.h"

class CViewStartPage : public CHtmlView
{
    Q_OBJECT
public:
    explicit CViewStartPage(QWidget* parent = nullptr);

    // The start page file (empty: a blank page).
    void SetStartPage(const QString& path) { m_path = path; }
    void Reload();

private:
    QString m_path;
};
