#pragma once

// Area Style (dialog 3042): frame, background and fill colours and one of
// the 53 hatch styles, edited on a working copy that OK writes back. The
// fill style itself is not changed here.

#include "gridwright/model/model_styles.h"
#include "gridwright/style_dialog_fields.h"
#include "platform/classlib/dialog.h"

class QComboBox;

class CAreaDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3042;
    static constexpr int kHatchCount = 53;

    CAreaDialog(CAreaStyle& style, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void storeFields();

    CAreaStyle& m_target;
    CAreaStyle m_style;
    CFillColorFields m_colors;
    QComboBox* m_filling = nullptr;
};
