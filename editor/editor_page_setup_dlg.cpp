/*
 * Edits the SourcePageSetup held in m_setup: the constructor builds the generated form, renames
 * the static labels and wires the two buttons to OnOK and OnCancel, and DoDataExchange then moves
 * the header, the footer and the four margins between m_setup and the controls in either
 * direction. When saving, the texts are written first, and the first margin that fails to parse or
 * to pass the range check ends the exchange with false.
 */
#include "editor/editor_page_setup_dlg.h"

#include "framework/widgets/data_exchange.h"

#include "ui_editor_page_setup_dlg.h"

#include <QPushButton>

#include <initializer_list>
#include <limits>

CEditorPageSetupDlg::CEditorPageSetupDlg(QWidget* parent)
    : CDialog(IDD_EDITOR_PAGE_SETUP, parent)
    , m_ui(std::make_unique<Ui::EditorPageSetupDlg>())
{
    m_ui->setupUi(this);
    // The static texts, in the order the resources give them.
    for (QWidget* text : std::initializer_list<QWidget*>{m_ui->headerLabel, m_ui->footerLabel, m_ui->marginsGroup,
                                                         m_ui->leftLabel, m_ui->rightLabel, m_ui->topLabel,
                                                         m_ui->bottomLabel})
        text->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CEditorPageSetupDlg::~CEditorPageSetupDlg() = default;

bool CEditorPageSetupDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_setup.header = m_ui->id151->text();
        m_setup.footer = m_ui->id152->text();
    } else {
        m_ui->id151->setText(m_setup.header);
        m_ui->id152->setText(m_setup.footer);
    }
    // Both limits included: from 0 to the largest double.
    constexpr double largest = std::numeric_limits<double>::max();
    // Each margin's control id is paired with the field it fills, so the loop stops at the first
    // bad value. For example, a bad left margin (153) returns false before right, top and bottom
    // are exchanged.
    const std::pair<uint32_t, double*> margins[] = {
        {153, &m_setup.left}, {154, &m_setup.right}, {155, &m_setup.top}, {156, &m_setup.bottom}};
    for (const auto& [id, value] : margins) {
        if (!DDX_TextDouble(*this, saveAndValidate, id, *value)
            || !DDV_DoubleRange(saveAndValidate, *value, 0.0, largest, 0, GetDlgItem(id)))
            return false;
    }
    return true;
}
