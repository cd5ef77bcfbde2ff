#pragma once

// New Page (3639): a new item of the course structure and its page, made
// from a page template (kind 0), an existing file copied with the files it
// uses or linked in place (kind 1), a copy of the selected item's page
// (kind 2) or a test page of the project's questions (kind 3). OK checks the
// name (61696 for a name no page file can have, 959 before an existing file
// is overwritten) and, for kind 1, the source file; the page is then made
// by CreateNewPage.

#include "platform/classlib/dialog.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>

class CFormatterQA;
class CTemplates;
class CTheDoc;
class CViewTreeContent;
namespace Ui { class NewPageDlg; }

class CNewPageDlg : public CDialog
{
    Q_OBJECT
public:
    enum Kind { FromTemplate = 0, FromFile = 1, CopyOfPage = 2, TestPage = 3 };

    explicit CNewPageDlg(QWidget* parent = nullptr);
    ~CNewPageDlg() override;

    // Given by the caller. Folders end in "/".
    QString m_projectFolder;
    QString m_pageFolder;
    QList<QPair<QString, QString>> m_templates; // name, identifier
    bool m_copyPossible = false;
    bool m_testPossible = false;

    // Exchanged with the controls.
    int m_position = 0; // 0 same level, 1 one level below
    int m_icon = 1;     // entry of the icon list; the item's image is 2 * entry + 8
    QString m_title;
    QString m_fileName;
    int m_kind = FromTemplate;
    int m_template = 0;
    QString m_sourceFile; // absolute after OK
    bool m_createCopy = true;

    // After OK: the page's absolute path.
    QString m_pagePath;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    int checkedKind() const;
    void updateEnabling();
    bool validate();

    std::unique_ptr<Ui::NewPageDlg> m_ui;
};

// Command 2201 of the course structure: the dialog, then the page made as
// chosen and its item inserted after (or below) the selected item, selected
// and opened. False when nothing was added.
bool CreateNewPage(CViewTreeContent& structure, CTheDoc& document, CTemplates& templates, CFormatterQA& formatter);
