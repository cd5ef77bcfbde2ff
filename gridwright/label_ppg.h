#pragma once

// The label page of a label's property sheet: the text, its colour, the
// background colour and whether the background is filled. OK writes them
// into the label the page was given.

#include "platform/classlib/dialog.h"

class CColorControl;
class CLabel;
class QCheckBox;
class QLineEdit;

class CLabelPPg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3030;
    enum ControlId : uint32_t { IdText = 151, IdFill = 301, IdTextColor = 901, IdBackground = 902 };

    explicit CLabelPPg(CLabel& label, QWidget* parent = nullptr);

    // The text is selected, ready to be typed over.
    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CLabel& m_label;
    QLineEdit* m_text = nullptr;
    CColorControl* m_textColor = nullptr;
    CColorControl* m_background = nullptr;
    QCheckBox* m_fill = nullptr;
};
