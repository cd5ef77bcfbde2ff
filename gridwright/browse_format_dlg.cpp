/*
 * Maps each option bit to a check box by control id through kBoxes. A loading exchange checks the
 * boxes from m_options and applies the options to the preview edit. Every click rebuilds the
 * options from the boxes and applies them again, and a saving exchange stores the rebuilt options
 * in m_options.
 */
#include "gridwright/browse_format_dlg.h"

#include "framework/widgets/browse_edit.h"
#include "ui_browse_format_dlg.h"

#include <QCheckBox>

namespace {

struct OptionBox
{
    uint32_t control;
    uint32_t bit;
};

const OptionBox kBoxes[] = {
    {318, BES_FILE_OPEN}, {310, BES_TRAILING_SLASH}, {313, BES_BUTTON_LEFT}, {311, BES_BUTTON_TIP},
    {312, BES_CLIENT_TIP}, {308, BES_WILDCARDS}, {309, BES_NO_RESOLVE_LINKS}, {314, BES_FLAT}, {315, BES_GRAY},
};

} // namespace

CBrowseFormatDlg::CBrowseFormatDlg(uint32_t options, QWidget* parent)
    : CDialog(IDD, parent)
    , m_options(options)
    , m_ui(std::make_unique<Ui::BrowseFormatDlg>())
{
    m_ui->setupUi(this);
    for (const OptionBox& box : kBoxes)
        connect(Item<QCheckBox>(box.control), &QCheckBox::clicked, this, [this] { applyPreview(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CBrowseFormatDlg::~CBrowseFormatDlg() = default;

uint32_t CBrowseFormatDlg::readOptions() const
{
    // Bits outside kShownBits keep their value from m_options. The shown bits are cleared, then
    // set only where a box is checked, so unchecking a box removes its bit.
    uint32_t options = m_options & ~kShownBits;
    for (const OptionBox& box : kBoxes)
        if (const_cast<CBrowseFormatDlg*>(this)->Item<QCheckBox>(box.control)->isChecked())
            options |= box.bit;
    return options;
}

void CBrowseFormatDlg::applyPreview()
{
    m_ui->id151->SetBrowseStyle(readOptions());
}

bool CBrowseFormatDlg::DoDataExchange(bool save)
{
    if (!save) {
        for (const OptionBox& box : kBoxes)
            Item<QCheckBox>(box.control)->setChecked(m_options & box.bit);
        // The preview takes the loaded options at once, not only after the first click.
        applyPreview();
        return true;
    }
    m_options = readOptions();
    return true;
}
