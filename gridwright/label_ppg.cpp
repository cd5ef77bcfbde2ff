/*
 * Builds the label page's text field, two colour controls and fill check box in a form, and moves
 * values between them and the label. Loading fills the widgets, and saving writes all four fields
 * back into the label passed at construction.
 */
#include "gridwright/label_ppg.h"

#include "controls/widgets/color_control.h"
#include "gridwright/model/chart_label.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

CLabelPPg::CLabelPPg(CLabel& label, QWidget* parent)
    : CDialog(IDD, parent)
    , m_label(label)
{
    m_text = new QLineEdit(this);
    m_text->setObjectName(ObjectNameOf(IdText));
    m_textColor = new CColorControl(this);
    m_textColor->setObjectName(ObjectNameOf(IdTextColor));
    m_background = new CColorControl(this);
    m_background->setObjectName(ObjectNameOf(IdBackground));
    for (CColorControl* colour : {m_textColor, m_background})
        colour->setFixedSize(96, 22);
    m_fill = new QCheckBox(this);
    m_fill->setObjectName(ObjectNameOf(IdFill));

    auto* form = new QFormLayout(this);
    // Each of the three fields gets a caption label as its buddy; the fill check box takes an
    // empty caption instead.
    for (QWidget* field : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_textColor),
                           static_cast<QWidget*>(m_background)}) {
        auto* caption = new QLabel(this); // its text is the resource's next static text
        caption->setObjectName(ObjectNameOf(0xFFFF));
        caption->setBuddy(field);
        form->addRow(caption, field);
    }
    form->addRow(QString(), m_fill);
}

bool CLabelPPg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_text->selectAll();
    m_text->setFocus();
    return true;
}

bool CLabelPPg::DoDataExchange(bool save)
{
    if (!save) {
        // A dropped text may be far longer than a line edit takes by default.
        m_text->setMaxLength(std::max(m_text->maxLength(), int(m_label.m_strText.size())));
        m_text->setText(m_label.m_strText);
        m_textColor->SetColor(m_label.m_textColor);
        m_background->SetColor(m_label.m_background);
        // Any nonzero fill value checks the box; saving writes back exactly 1 or 0.
        m_fill->setChecked(m_label.m_bFill != 0);
        return true;
    }
    // Saving has no validation and always returns true.
    m_label.m_strText = m_text->text();
    m_label.m_textColor = m_textColor->GetColor();
    m_label.m_background = m_background->GetColor();
    m_label.m_bFill = m_fill->isChecked() ? 1 : 0;
    return true;
}
