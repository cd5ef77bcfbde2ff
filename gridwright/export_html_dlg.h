#pragma once

// Create HTML (dialog 208): where the page goes, the table's identifier, the
// page size and layout. OK checks every field before the dialog closes.

#include "gridwright/model/html_settings.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class ExportHtmlDlg; }

class CExportHtmlDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 208;

    // Starts from the settings and the layout's path (empty when untitled).
    CExportHtmlDlg(const CHtmlSettings& settings, const QString& layoutPath, QWidget* parent = nullptr);
    ~CExportHtmlDlg() override;

    QString m_strFolder;
    QString m_strFileName;
    CHtmlSettings m_settings;

    // The page's full path.
    QString PagePath() const;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void updateTableWidth();
    bool refuse(uint32_t messageId, uint32_t controlId, const QStringList& insertions = {});

    std::unique_ptr<Ui::ExportHtmlDlg> m_ui;
};
