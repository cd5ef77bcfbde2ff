/*
 * Moves the page's two settings between its radio buttons and the integer members, each setting
 * being the zero-based position of the checked button within a run of consecutive control ids.
 */
#include "editor/application_ppg.h"

#include "editor/editor_ids.h"

#include "ui_application_ppg.h"

#include <QRadioButton>

namespace {
constexpr uint32_t kFirstStartupRadio = 351;
constexpr uint32_t kStartupRadios = 2;
constexpr uint32_t kFirstSaveRadio = 353;
constexpr uint32_t kSaveRadios = 4;
} // namespace

CApplicationPPg::CApplicationPPg(QWidget* parent)
    : CDialog(IDD_APPLICATION_PAGE, parent)
    , m_ui(std::make_unique<Ui::ApplicationPPg>())
{
    m_ui->setupUi(this);
    // The group titles take the resource's static texts, in order.
    m_ui->startGroup->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->saveGroup->setObjectName(ObjectNameOf(0xFFFF));
}

CApplicationPPg::~CApplicationPPg() = default;

bool CApplicationPPg::DoDataExchange(bool saveAndValidate)
{
    // A radio group: the value is the checked button's position in it.
    const auto exchange = [this, saveAndValidate](uint32_t first, uint32_t count, int32_t& value) {
        for (uint32_t i = 0; i < count; ++i) {
            auto* radio = Item<QRadioButton>(first + i);
            // A missing id in the run is skipped and neither sets nor clears the value.
            if (!radio)
                continue;
            if (saveAndValidate) {
                if (radio->isChecked())
                    value = static_cast<int32_t>(i);
            } else {
                radio->setChecked(static_cast<int32_t>(i) == value);
            }
        }
    };
    exchange(kFirstStartupRadio, kStartupRadios, m_startupMode);
    // The save group is exchanged only when its first button exists on the page; otherwise
    // m_saveOption keeps its value.
    if (GetDlgItem(kFirstSaveRadio))
        exchange(kFirstSaveRadio, kSaveRadios, m_saveOption);
    return true;
}
