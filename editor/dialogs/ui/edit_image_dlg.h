#pragma once

// Image (3636): a picture's file, title, alternative text, alignment,
// border, size and spacing. While the size is not specified, the width and
// height show the picture's own size.

#include "editor/dialogs/image_values.h"
#include "editor/dialogs/ui/table_properties_dlg.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class EditImageDlg; }

class CEditImageDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3636;
    static constexpr uint32_t IDS_IMAGE_FILTER = 711;
    static constexpr uint32_t IDS_ALIGNMENTS = 745;

    // mode: 1 opened to edit an image, 0 to insert one (kept only).
    CEditImageDlg(uint8_t mode, const QString& pageFolder, TableBrowseFunction browse, QWidget* parent = nullptr);
    ~CEditImageDlg() override;

    ImageValues values;
    const QString& PageFolder() const { return m_pageFolder; }
    uint8_t Mode() const { return m_mode; }

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // The controls read, the picture's own size taken while the size is not
    // specified, and the controls shown again.
    void refreshSize();

    std::unique_ptr<Ui::EditImageDlg> m_ui;
    QString m_pageFolder;
    uint8_t m_mode = 0;
};
