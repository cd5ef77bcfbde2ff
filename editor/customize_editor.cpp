/*
 * Runs the source editor's settings dialog. The caller fills the public fields, OnInitDialog lists
 * the fonts and selects the face, and DoDataExchange moves the size and switches between the
 * fields and the controls.
 */
#include "editor/customize_editor.h"

#include "editor/page_file_ids.h"
#include "framework/widgets/data_exchange.h"

#include "ui_customize_editor.h"

CCustomizeEditor::CCustomizeEditor(QWidget* parent)
    : CDialog(IDD_CUSTOMIZE_EDITOR, parent)
    , m_ui(std::make_unique<Ui::CustomizeEditor>())
{
    m_ui->setupUi(this);
    m_ui->fontLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->sizeLabel->setObjectName(ObjectNameOf(0xFFFF));
}

CCustomizeEditor::~CCustomizeEditor() = default;

bool CCustomizeEditor::OnInitDialog()
{
    m_ui->id451->EnumerateFonts();
    const bool result = CDialog::OnInitDialog();
    // The first family that begins with the face name, without regard to case.
    const int found = m_fontFace.isEmpty() ? -1 : m_ui->id451->findText(m_fontFace, Qt::MatchStartsWith);
    if (found >= 0)
        m_ui->id451->setCurrentIndex(found);
    else
        m_ui->id451->setEditText(m_fontFace);
    return result;
}

bool CCustomizeEditor::DoDataExchange(bool saveAndValidate)
{
    // A size that does not parse or lies outside 5 to 50 stops the exchange before the face or the
    // switches are touched.
    if (!DDX_TextInt(*this, saveAndValidate, 151, m_fontHeight)
        || !DDV_MinMaxInt(saveAndValidate, m_fontHeight, kMinFontHeight, kMaxFontHeight, m_ui->id151))
        return false;
    if (saveAndValidate) {
        // The face is cut to 32 characters.
        m_fontFace = m_ui->id451->currentText().left(kMaxFaceLength);
        m_autoFormat = m_ui->id301->isChecked();
        m_syntaxColoring = m_ui->id302->isChecked();
    } else {
        m_ui->id301->setChecked(m_autoFormat);
        m_ui->id302->setChecked(m_syntaxColoring);
    }
    return true;
}
