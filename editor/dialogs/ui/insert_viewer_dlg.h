#pragma once

// The PictView and DivorIved insert dialogs: the file (a picture with a
// placeholder, or a table layout), an optional caption and the viewer's
// size. Which files the browse button offers depends on whether the page
// takes viewers as frames.

#include "editor/dialogs/ui/table_properties_dlg.h"
#include "editor/dialogs/viewer_markup.h"
#include "platform/classlib/dialog.h"

class CInsertViewerDlg : public CDialog
{
    Q_OBJECT
public:
    ViewerInsertValues m_values;

protected:
    struct Kind
    {
        uint32_t dialogId;
        const char* fileLabel;
        int minimumSize;
        const char* width;
        const char* height;
        bool fileRequired;
        uint32_t frameFilter;
        uint32_t objectFilter;
    };
    CInsertViewerDlg(const Kind& kind, bool iframe, TableBrowseFunction browse, QWidget* parent);
    bool DoDataExchange(bool saveAndValidate) override;

private:
    Kind m_kind;
};

class CInsertPictViewDlg : public CInsertViewerDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3693;
    CInsertPictViewDlg(bool iframe, TableBrowseFunction browse, QWidget* parent = nullptr);
};

class CInsertDivorIvedDlg : public CInsertViewerDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3694;
    CInsertDivorIvedDlg(bool iframe, TableBrowseFunction browse, QWidget* parent = nullptr);
};
