/*
 * Builds the Display dialog's controls in code and moves the settings in and out of them. There
 * are four colour controls, each with a label as its buddy, and three check boxes, one per name
 * part. Every control gets an object name from its numeric id, and the exchange finds it again by
 * that name. DoDataExchange fills the controls from the settings when loading and writes them back
 * when saving, so OK changes the program's settings in place.
 */
#include "reporter/config_dlg.h"

#include "controls/widgets/color_control.h"
#include "platform/classlib/control_class.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CConfigDlg::CConfigDlg(CReporterConfig& config, QWidget* parent)
    : CDialog(13, parent), m_config(config)
{
    auto* layout = new QVBoxLayout(this);
    auto* colors = new QGroupBox(this);
    colors->setObjectName(ObjectNameOf(0xFFFF));
    auto* colorGrid = new QGridLayout(colors);
    // Row i holds label 1001 + i and colour control kColorFirst + i. When the control cannot be
    // created, the label stays alone without a buddy.
    for (uint32_t i = 0; i < 4; ++i) {
        auto* label = new QLabel(colors);
        label->setObjectName(ObjectNameOf(1001 + i));
        colorGrid->addWidget(label, int(i), 0);
        // The program registered the colour control's class at its start.
        if (QWidget* control = CreateControl(QStringLiteral("ColorControl32"), colors)) {
            control->setObjectName(ObjectNameOf(kColorFirst + i));
            control->setMinimumSize(60, 22);
            label->setBuddy(control);
            colorGrid->addWidget(control, int(i), 1);
        }
    }
    layout->addWidget(colors);
    auto* names = new QGroupBox(this);
    names->setObjectName(ObjectNameOf(1005));
    auto* nameLayout = new QVBoxLayout(names);
    for (uint32_t id : {kName, kFirstName, kLogin}) {
        auto* box = new QCheckBox(names);
        box->setObjectName(ObjectNameOf(id));
        nameLayout->addWidget(box);
    }
    layout->addWidget(names);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CConfigDlg::reject);
    layout->addWidget(buttons);
}

bool CConfigDlg::DoDataExchange(bool saveAndValidate)
{
    for (uint32_t i = 0; i < 4; ++i)
        DDX_ColorControl(*this, saveAndValidate, kColorFirst + i, m_config.colors[i]);
    // Each pair is a check box's id and the bit of nameMode that it shows.
    const std::pair<uint32_t, uint8_t> boxes[] = {{kName, kNameLast}, {kFirstName, kNameFirst}, {kLogin, kNameLogin}};
    if (!saveAndValidate) {
        for (const auto& [id, bit] : boxes) {
            if (auto* box = Item<QCheckBox>(id))
                box->setChecked(m_config.nameMode & bit);
        }
        return true;
    }
    // The mode is built from zero, so saving clears any bits of nameMode other than these three. A
    // box that cannot be found leaves its bit off.
    uint8_t mode = 0;
    for (const auto& [id, bit] : boxes) {
        if (auto* box = Item<QCheckBox>(id); box && box->isChecked())
            mode |= bit;
    }
    m_config.nameMode = mode;
    return true;
}
