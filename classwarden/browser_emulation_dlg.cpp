/*
 * Dialog that lists each browser emulation mode as a radio button, plus a GPU rendering check box.
 * It loads both values from BrowserEmulation::Read when it opens and writes them back with
 * BrowserEmulation::Write on OK. The radio buttons' group ids are mode numbers, which is how
 * DoDataExchange maps between the buttons and m_state.mode.
 */
#include "classwarden/browser_emulation_dlg.h"

#include "platform/classlib/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CBrowserEmulationDlg::CBrowserEmulationDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_modes(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Browser Emulation"));
    // Indexed by mode number, so entry i labels the button for mode i, and the array length is
    // tied to kModeCount.
    static const char* const texts[BrowserEmulation::kModeCount] = {
        "IE11. Webpages are displayed in IE11 edge mode, regardless of the !DOCTYPE directive.",
        "IE11. Webpages containing standards-based !DOCTYPE directives are displayed in IE11 edge mode.",
        "IE10. Webpages are displayed in IE10 Standards mode, regardless of the !DOCTYPE directive.",
        "IE10. Webpages containing standards-based !DOCTYPE directives are displayed in IE10 Standards mode.",
        "IE9. Webpages are displayed in IE9 Standards mode, regardless of the !DOCTYPE directive.",
        "IE9. Webpages containing standards-based !DOCTYPE directives are displayed in IE9 mode.",
        "Webpages are displayed in IE8 Standards mode, regardless of the !DOCTYPE directive.",
        "Webpages containing standards-based !DOCTYPE directives are displayed in IE8 mode.",
        "Webpages containing standards-based !DOCTYPE directives are displayed in IE7 Standards mode. Default.",
        "Not set or unknown mode.",
    };
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < BrowserEmulation::kModeCount; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(texts[i]), this);
        button->setObjectName(ObjectNameOf(351 + uint32_t(i)));
        // The group id equals the mode number, so checkedId and button() convert directly between
        // buttons and modes.
        m_modes->addButton(button, i);
        layout->addWidget(button);
    }
    auto* gpu = new QCheckBox(QStringLiteral("Use GPU rendering"), this);
    gpu->setObjectName(ObjectNameOf(301));
    layout->addSpacing(8);
    layout->addWidget(gpu);
    auto* box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(ObjectNameOf(1));
    box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(ObjectNameOf(2));
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
}

CBrowserEmulationDlg::~CBrowserEmulationDlg() = default;

bool CBrowserEmulationDlg::OnInitDialog()
{
    // Read runs before the base call, so m_state already holds the stored values when the base
    // initialization proceeds.
    m_state = BrowserEmulation::Read();
    return CDialog::OnInitDialog();
}

bool CBrowserEmulationDlg::DoDataExchange(bool saveAndValidate)
{
    // Found by the number 301 that the constructor passed to ObjectNameOf for the check box.
    auto* gpu = Item<QCheckBox>(301);
    if (saveAndValidate) {
        const int mode = m_modes->checkedId();
        // checkedId gives -1 when no button is checked, and that is stored as kNotSet.
        m_state.mode = mode >= 0 ? mode : BrowserEmulation::kNotSet;
        m_state.gpu = gpu->isChecked();
        const QStringList failures = BrowserEmulation::Write(m_state);
        // All failures are joined into one error box, one per line. The exchange still returns
        // true.
        if (!failures.isEmpty())
            AfxMessageBox(failures.join(u'\n'), MB_ICONERROR);
    } else {
        // A mode with no matching button leaves the radio buttons as they were.
        if (QAbstractButton* button = m_modes->button(m_state.mode))
            button->setChecked(true);
        gpu->setChecked(m_state.gpu);
    }
    return true;
}
