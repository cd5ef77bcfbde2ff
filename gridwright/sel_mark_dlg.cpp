/*
 * Edits a copy of a marker style and writes it to the caller's style only when DoDataExchange
 * saves. The check box switches between shape and character mode. setUpMode then refills the list,
 * shows the font box only for characters, and moves the size to the font height or the half
 * height. Size, font and colour changes go into the copy at once, so the list redraws with them.
 */
#include "gridwright/sel_mark_dlg.h"

#include "controls/widgets/font_combo_box.h"
#include "gridwright/style_dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

CSelMarkDlg::CSelMarkDlg(CMarkerStyle& style, QWidget* parent) : CDialog(IDD, parent), m_target(style), m_style(style)
{
    m_list = new CMarkerListBox(m_style, this);
    m_list->setObjectName(ObjectNameOf(401));
    m_list->setFixedHeight(64);
    m_list->setMinimumWidth(240);
    m_characters = new QCheckBox(this);
    m_characters->setObjectName(ObjectNameOf(301));
    m_color = new CColorControl(this);
    m_color->setObjectName(ObjectNameOf(901));
    // Edit 151 with spin 501, for sizes 1 to 30.
    m_size.Create(this, 151, 501, 1, 30);
    m_font = new CFontComboBox(this);
    m_font->setObjectName(ObjectNameOf(451));

    auto* form = new QFormLayout;
    AddStaticRow(this, form, m_list);
    form->addRow(m_characters);
    AddStaticRow(this, form, m_color);
    // A label beside a layout has no buddy of its own: the mnemonic goes to the edit.
    AddStaticRow(this, form, m_size.edit, m_size.row);
    form->addRow(m_font);
    LayOutStyleDialog(this, form);

    connect(m_characters, &QCheckBox::clicked, this, [this] {
        storeFields();
        setUpMode();
    });
    // In character mode the size becomes the negated font height, so 12 gives -12. In shape mode
    // it sets both half extents. The list then repaints.
    connect(m_size.spin, &QSpinBox::valueChanged, this, [this](int position) {
        if (m_style.m_bCharacter) {
            m_style.m_font.lfHeight = -position;
        } else {
            m_style.m_nHalfWidth = position;
            m_style.m_nHalfHeight = position;
        }
        m_list->viewport()->update();
    });
    connect(m_font, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        // Only the face name's first 32 characters are stored. setUpMode then refills the list in
        // the new face.
        WinApi::setFaceName(m_style.m_font, QStringView(face).left(32));
        setUpMode();
    });
    connect(m_color, &CColorControl::colorChosen, this, [this] {
        storeFields();
        m_list->viewport()->update();
    });
}

bool CSelMarkDlg::OnInitDialog()
{
    // Blocked so that filling the box and selecting the stored face do not fire
    // currentTextChanged, which would overwrite the face name.
    const QSignalBlocker blocker(m_font);
    m_font->EnumerateFonts(kDefaultCharSet);
    // A face that is not installed selects none rather than another.
    m_font->setCurrentIndex(m_font->findText(QString::fromUtf16(m_style.m_font.lfFaceName)));
    m_characters->setChecked(m_style.m_bCharacter != 0);
    m_color->SetColor(m_style.m_charColor);
    setUpMode();
    return CDialog::OnInitDialog();
}

void CSelMarkDlg::setUpMode()
{
    const bool characters = m_style.m_bCharacter != 0;
    m_list->Fill();
    m_font->setVisible(characters);
    m_size.SetPosition(characters ? -m_style.m_font.lfHeight : m_style.m_nHalfHeight);
}

void CSelMarkDlg::storeFields()
{
    // One colour for the character and the pen.
    m_style.m_charColor = m_color->GetColor();
    m_style.m_pen.lopnColor = m_style.m_charColor;
    m_style.m_bCharacter = m_characters->isChecked() ? 1 : 0;
}

bool CSelMarkDlg::DoDataExchange(bool save)
{
    if (!save)
        return true;
    storeFields();
    const int p = m_size.Position();
    // With no row selected, row 0 is used.
    const int s = std::max(0, m_list->currentRow());
    // In character mode the row gives the character, so row 3 becomes kFirstCharacter + 3, and the
    // vertical alignment is set to 6. In shape mode the row is the shape index.
    if (m_style.m_bCharacter) {
        m_style.m_nVAlign = 6;
        m_style.m_font.lfHeight = -p;
        m_style.m_cChar = uint8_t(s + kFirstCharacter);
    } else {
        m_style.m_nShape = s;
        m_style.m_nHalfWidth = p;
        m_style.m_nHalfHeight = p;
    }
    // Only here does the caller's style change.
    m_target = m_style;
    return true;
}
