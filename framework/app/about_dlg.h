#pragma once

// The About box (dialog 3002): the caption and control 101 get the product
// name and version of the program's version record (CFileVersion of its
// executable) appended, control 100 shows its file description, control 102
// its copyright as a link to the maker's web address and control 103 the
// program's own text; control 200 shows the logo, custom resource 1 of type
// 300 (an SVG drawing) stretched over the control. Without a version record
// the texts stay as the resources give them and the program's text is not
// shown; without a logo control 200 stays empty.

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

class QSvgRenderer;
class CHyperLink;

namespace Ui { class AboutDlg; }

class CAboutDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // The program's own text for control 103.
    void SetExtraText(const QString& text) { m_extraText = text; }
    // The executable whose version record is shown; the running program's
    // unless set.
    void SetVersionFile(const QString& path) { m_versionFile = path; }
    CHyperLink* GetCopyrightLink() const { return m_link; }

    bool OnInitDialog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowVersion();

    std::unique_ptr<Ui::AboutDlg> m_ui;
    QString m_extraText;
    QString m_versionFile;
    CHyperLink* m_link = nullptr;
    QSvgRenderer* m_logo = nullptr;
    bool m_versionShown = false;
};
