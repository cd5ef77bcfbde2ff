#pragma once

// The question preview: a formatter source shown as a page whose check
// buttons work. The page is formatted into memory and served at an address
// inside the database's folder, so its relative links (pictures, style
// sheets, scripts of the course) resolve there, while nothing is written
// into that folder. A database without a path previews in a private
// temporary folder.
//
// Page scripts reach the preview as window.external: "IsTessalyStandAlone"
// (always true), "EvalQA"(text) and "EvalQA2"(text, text), which evaluate the
// page's question forms with the database the derived preview names; the
// second text of "EvalQA2" is not used. Navigation errors show no error page.

#include "platform/webview/html_view.h"

#include <QUrl>

#include <memory>

class CDatabaseQA;
class CFormatterQA;
class QTemporaryDir;

class CPreviewQA : public CHtmlView
{
    Q_OBJECT
public:
    explicit CPreviewQA(QWidget* parent = nullptr);
    ~CPreviewQA() override;

    // Formats the source and shows the page. False when the formatter made
    // no page or there is no folder to place it in.
    bool ShowSource(CFormatterQA& formatter, const QString& source);
    // An empty page.
    void NavigateBlank();
    bool IsBusy() const { return GetBusy(); }

    // The folder the page is placed in: the database's, or the private one
    // for a database without path (made on first use); empty when that
    // cannot be made.
    QString PreviewFolder();
    // Where the page shown last was served; empty before the first.
    QUrl PreviewAddress() const { return m_address; }

    // The database that evaluates the page's answers.
    virtual CDatabaseQA& GetDatabase() = 0;

    void OnNavigateError(const QString& url, int status, bool& cancel) override;

private:
    // The page text is no longer served at the last address.
    void releasePage();

    QString m_pageName;
    QUrl m_address;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
};
