#pragma once

// The Reports page: the installation's HTML report application, whose
// address the profile keeps per interface language ("Reports" + the
// language's three letters), or our short introduction when none is set.
// Its scripts reach the configuration and the learners' data through four
// methods of window.external.

#include "platform/webview/html_view.h"

class CTheDoc;

class CViewHtmlReport : public CHtmlView
{
    Q_OBJECT
public:
    explicit CViewHtmlReport(QWidget* parent = nullptr);
    ~CViewHtmlReport() override;

    // Navigates to the profile's address when it changed since the last
    // showing; an address removed from the profile shows the introduction.
    void OnInitialUpdate() override;
    void showEvent(QShowEvent* event) override;

    // The methods of window.external, callable from tests.
    QString GetHistory(const QString& login, const QString& course) const;
    QString GetResultQA(const QString& login, const QString& course) const;
    QString GetConfigName() const;
    QString GetConfig() const;

    const QString& GetLastAddress() const { return m_lastAddress; }
    // The profile value that holds the address for the interface language.
    static QString ProfileValueName();

private:
    void showStartPage();
    CTheDoc* theDoc() const;

    QString m_lastAddress;
};
