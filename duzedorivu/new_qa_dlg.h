#pragma once

// New Question (dialog 3501): the type (radio buttons 351 to 360), the title
// (edit 151), "Create from template" (301; off and disabled without the
// configuration) and "Measurement exercise with hardware" (302).

#include "platform/classlib/dialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CNewQADlg : public CDialog
{
    Q_OBJECT
public:
    // The question type of each position of the radio group; the last one
    // has no button.
    static constexpr std::array<uint32_t, 8> kTypeOfPosition = {1, 2, 3, 4, 5, 6, 9, 10};

    explicit CNewQADlg(bool haveConfiguration, QWidget* parent = nullptr);

    int m_nType = 0; // position in the radio group
    QString m_strTitle;
    bool m_bFromTemplate = true;
    bool m_bHardware = false;

    uint32_t GetQuestionType() const;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    bool m_haveConfiguration;
    std::array<QRadioButton*, 7> m_types{};
    QLineEdit* m_title;
    QCheckBox* m_template;
    QCheckBox* m_hardware;
};
