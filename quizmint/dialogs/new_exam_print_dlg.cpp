/*
 * Edits the printable version's settings in a dialog. On load the label, folder, duration and
 * preview flag go into the controls. On save they are read into a copy, which replaces the
 * caller's settings only when every field validates.
 */
#include "quizmint/dialogs/new_exam_print_dlg.h"

#include "framework/widgets/browse_edit.h"
#include "quizmint/dialogs/dialog_ids.h"
#include "quizmint/dialogs/exam_dialog_fields.h"

#include "ui_new_exam_print_dlg.h"

#include <QCheckBox>

CNewExamPrintDlg::CNewExamPrintDlg(CExamSettings& settings, QWidget* parent)
    : CDialog(IDD_NEW_EXAM_PRINT, parent)
    , m_ui(std::make_unique<Ui::NewExamPrintDlg>())
    , m_settings(settings)
{
    m_ui->setupUi(this);
    SetUpExamDialog(*this, m_settings.printFolder);
}

CNewExamPrintDlg::~CNewExamPrintDlg() = default;

bool CNewExamPrintDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        ExchangeLabelAndFolder(*this, false, m_settings, ExamFolderUse::PrintableVersion);
        DDX_Duration(*this, false, 154, m_settings.duration);
        m_ui->id302->setChecked(m_settings.preview);
        return true;
    }
    // Working on a copy means a field that fails leaves the caller's settings as they were, not
    // half written.
    CExamSettings work = m_settings;
    if (!ExchangeLabelAndFolder(*this, true, work, ExamFolderUse::PrintableVersion) || !DDX_Duration(*this, true, 154, work.duration))
        return false;
    work.preview = m_ui->id302->isChecked();
    m_settings = work;
    return true;
}
