#pragma once

// Marker Style (dialog 3033): a marker's shape or character, its colour and
// size, edited on a working copy that OK writes back.

#include "gridwright/marker_list_box.h"
#include "gridwright/model/model_styles.h"
#include "gridwright/spin_edit.h"
#include "platform/classlib/dialog.h"

class CColorControl;
class CFontComboBox;
class QCheckBox;

class CSelMarkDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3033;
    static constexpr int kFirstCharacter = CMarkerListBox::kFirstCharacter;
    static constexpr int kCharacterCount = CMarkerListBox::kCharacterCount;

    CSelMarkDlg(CMarkerStyle& style, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // The list and the size for the mode of the check box.
    void setUpMode();
    void storeFields();

    CMarkerStyle& m_target;
    CMarkerStyle m_style;
    CMarkerListBox* m_list = nullptr;
    QCheckBox* m_characters = nullptr;
    CColorControl* m_color = nullptr;
    CSpinEdit m_size;
    CFontComboBox* m_font = nullptr;
};
