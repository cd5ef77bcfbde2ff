/*
 * Loads the Details dialog from a copy of the design details and, on OK, writes the person's
 * choices back into that copy, which GetDetails returns. The constructor wires OK and Cancel;
 * DoDataExchange moves the values in both directions.
 */
#include "editor/select_glyphs_dlg.h"

#include "ui_select_glyphs_dlg.h"

CSelectGlyphsDlg::CSelectGlyphsDlg(const DesignDetails& details, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::SelectGlyphsDlg>())
    , m_details(details)
{
    m_ui->setupUi(this);
    m_ui->group->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CSelectGlyphsDlg::~CSelectGlyphsDlg() = default;

bool CSelectGlyphsDlg::DoDataExchange(bool saveAndValidate)
{
    // When loading, bits 1, 2, 4 and 8 of glyphFlags check boxes 301 to 304. For example, flags 5
    // checks 301 and 303 only.
    if (!saveAndValidate) {
        const uint32_t flags = m_details.glyphFlags;
        m_ui->id301->setChecked(flags & 1u);
        m_ui->id302->setChecked(flags & 2u);
        m_ui->id303->setChecked(flags & 4u);
        m_ui->id304->setChecked(flags & 8u);
        m_ui->id305->setChecked(m_details.respectVisibility);
        m_ui->id306->setChecked(m_details.showZeroBorders);
        return true;
    }
    // When saving, the four boxes are folded back into one flag value, and the two switches are
    // copied as they stand.
    m_details.glyphFlags = GlyphFlagsFromChecks(m_ui->id301->isChecked(), m_ui->id302->isChecked(),
                                                m_ui->id303->isChecked(), m_ui->id304->isChecked());
    m_details.respectVisibility = m_ui->id305->isChecked();
    m_details.showZeroBorders = m_ui->id306->isChecked();
    return true;
}
