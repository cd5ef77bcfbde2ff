/*
 * A dialog that edits a copy of a table's properties: five integer fields and a grid-line colour.
 * On saving, the values are checked against those the dialog opened with, and they reach
 * m_properties only when the check passes. A refusal beeps, shows the message with its bound, and
 * focuses the offending field.
 */
#include "gridwright/table_properties_dlg.h"

#include "controls/widgets/color_control.h"
#include "framework/widgets/data_exchange.h"
#include "platform/classlib/message_box.h"
#include "ui_table_properties_dlg.h"

#include <QApplication>
#include <QLineEdit>

CTablePropertiesDlg::CTablePropertiesDlg(const CTableProperties& properties, QWidget* parent)
    : CDialog(IDD, parent)
    , m_properties(properties)
    , m_before(properties)
    , m_ui(std::make_unique<Ui::TablePropertiesDlg>())
{
    m_ui->setupUi(this);
    for (QWidget* label : std::initializer_list<QWidget*>{m_ui->rowsLabel, m_ui->columnsLabel, m_ui->fixedRowsLabel,
                                                          m_ui->fixedColumnsLabel, m_ui->heightLabel, m_ui->colourLabel})
        label->setObjectName(ObjectNameOf(0xFFFF));
    // The two buttons run the dialog's own OK and Cancel handlers.
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CTablePropertiesDlg::~CTablePropertiesDlg() = default;

bool CTablePropertiesDlg::DoDataExchange(bool save)
{
    // The exchange works on a copy, so refused values never reach m_properties.
    CTableProperties p = m_properties;
    int* const fields[] = {&p.rows, &p.columns, &p.fixedRows, &p.fixedColumns, &p.firstRowHeight};
    // The five fields pair, in array order, with consecutive controls starting at 151; the first
    // one that fails ends the exchange.
    for (uint32_t i = 0; i < 5; ++i) {
        if (!DDX_TextInt(*this, save, 151 + i, *fields[i]))
            return false;
    }
    if (!save) {
        m_ui->id901->SetColor(p.gridLineColour);
        return true;
    }
    p.gridLineColour = m_ui->id901->GetColor();
    // The check is made against m_before, the values the dialog opened with. A refusal names the
    // message, its bound and the control to return to.
    if (const auto refusal = p.Check(m_before)) {
        QApplication::beep();
        AfxMessageBox(refusal->message, MB_OK | MB_ICONEXCLAMATION, {QString::number(refusal->bound)});
        if (auto* edit = Item<QLineEdit>(refusal->control)) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    m_properties = p;
    return true;
}
