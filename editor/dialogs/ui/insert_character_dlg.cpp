/*
 * Runs the Insert Character dialog: a font list, a group list read from the templates document,
 * and a character palette. Group names ("//name") and group ranges ("//group") are matched by
 * position, so the n-th name shows the n-th group's ranges. On OK the typed text is taken, or the
 * palette's selected character reference when nothing was typed.
 */
#include "editor/dialogs/ui/insert_character_dlg.h"

#include "editor/dialogs/ui/static_labels.h"
#include "controls/widgets/wnd_palette.h"
#include "framework/xml/xml_helpers.h"

#include "ui_insert_character_dlg.h"

CInsertCharacterDlg::CInsertCharacterDlg(const XmlDocument& templates, const QString& font, QWidget* parent)
    : CDialog(IDD, parent)
    , fontName(font)
    , m_ui(std::make_unique<Ui::InsertCharacterDlg>())
    , m_templates(templates)
{
    m_ui->setupUi(this);
    m_palette = new CWndPalette(this);
    m_palette->CreateFromDlgItem(901, *this);
    NameStaticLabels(*this);
    connect(m_ui->id451, &QComboBox::activated, this, [this] {
        // Picking a font also checks the use-font box, since the palette now shows that font.
        m_ui->id301->setChecked(true);
        fontName = m_ui->id451->currentText();
        m_palette->SetFaceName(fontName);
        showGroup();
    });
    connect(m_ui->id452, &QComboBox::activated, this, [this] { showGroup(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CInsertCharacterDlg::~CInsertCharacterDlg() = default;

void CInsertCharacterDlg::showGroup()
{
    const int index = m_ui->id452->currentIndex();
    if (index < 0)
        return;
    m_palette->LoadRanges(XmlGetItem(XmlSelectNodes(m_templates, QStringLiteral("//group")), index));
}

bool CInsertCharacterDlg::OnInitDialog()
{
    m_ui->id452->clear();
    const XmlNodeList names = XmlSelectNodes(m_templates, QStringLiteral("//name"));
    for (int32_t i = 0; i < XmlGetLength(names); ++i)
        m_ui->id452->addItem(XmlGetText(XmlGetItem(names, i)));
    // A groupIndex past the list falls back to the last group. With no groups the index becomes
    // -1, and showGroup then does nothing.
    m_ui->id452->setCurrentIndex(qMin(groupIndex, m_ui->id452->count() - 1));
    m_palette->SetFaceName(fontName);
    showGroup();
    const bool done = CDialog::OnInitDialog();
    // Fonts are listed after the base call. The given name is selected only when it is found, and
    // it is matched without regard to case.
    m_ui->id451->EnumerateFonts(kDefaultCharSet);
    const int font = m_ui->id451->findText(fontName, Qt::MatchFixedString);
    if (font >= 0)
        m_ui->id451->setCurrentIndex(font);
    return done;
}

bool CInsertCharacterDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id301->setChecked(useFont);
        m_ui->id151->setText(text);
        return true;
    }
    useFont = m_ui->id301->isChecked();
    // With no group selected, the index saves as 0.
    groupIndex = qMax(0, m_ui->id452->currentIndex());
    text = m_ui->id151->text();
    if (text.isEmpty())
        text = m_palette->GetSelectedCharRef();
    return true;
}
