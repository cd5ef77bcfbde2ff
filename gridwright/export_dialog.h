#pragma once

// The Export dialog (3016) on the chart's export settings: the format, the
// destination (clipboard or file), the file name with a browse button, and
// the format's size settings.

#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class ExportDialog; }
class CExport;

class CExportDialog : public CDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t IDD = 3016;

    explicit CExportDialog(CExport& settings, QWidget* parent = nullptr);
    ~CExportDialog() override;

    bool OnInitDialog() override;

    // The controls' actions, as clicking them does.
    void OnDestination(int destination);
    void OnFormatChosen(int index);
    void OnSettings();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CExport& m_export;
    std::unique_ptr<Ui::ExportDialog> m_ui;
};
