/*
 * Asks how a random exam is drawn, through a dialog whose two radio buttons choose between drawing
 * by duration and drawing by number. Each mode enables only its own field. Loading fills the
 * controls from m_request. Saving reads into a copy, checks the number against 0..10000 and writes
 * m_request back only if every field passes.
 */
#include "quizmint/dialogs/random_exam_dlg.h"

#include "framework/widgets/data_exchange.h"
#include "platform/classlib/message_box.h"
#include "quizmint/dialogs/dialog_ids.h"
#include "quizmint/dialogs/exam_dialog_fields.h"

#include "ui_random_exam_dlg.h"

#include <QButtonGroup>

namespace {
// Upper bound for the number field; it is also the value the too-big message shows.
constexpr int kMaxNumber = 10000;
}

CRandomExamDlg::CRandomExamDlg(QWidget* parent)
    : CDialog(IDD_RANDOM_EXAM, parent)
    , m_ui(std::make_unique<Ui::RandomExamDlg>())
{
    m_ui->setupUi(this);
    NameStaticTexts(*this);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_ui->id351);
    modes->addButton(m_ui->id352);
    connect(m_ui->id351, &QRadioButton::clicked, this, [this] { OnModeClicked(351); });
    connect(m_ui->id352, &QRadioButton::clicked, this, [this] { OnModeClicked(352); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CRandomExamDlg::~CRandomExamDlg() = default;

void CRandomExamDlg::OnModeClicked(uint32_t id)
{
    m_request.add = m_ui->id301->isChecked();
    // The button ids are consecutive, so 351 becomes mode 0 and 352 becomes mode 1.
    m_request.mode = int(id - 351);
    UpdateData(false);
}

bool CRandomExamDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id351->setChecked(m_request.mode == RandomExamRequest::ByDuration);
        m_ui->id352->setChecked(m_request.mode == RandomExamRequest::ByNumber);
        DDX_Duration(*this, false, 151, m_request.duration);
        m_ui->id151->setEnabled(m_request.mode == RandomExamRequest::ByDuration);
        // The text exchange works on an int, so the number goes through a local.
        int number = m_request.number;
        DDX_TextInt(*this, false, 152, number);
        m_ui->id152->setEnabled(m_request.mode == RandomExamRequest::ByNumber);
        DDX_TextUInt(*this, false, 153, m_request.defaultSeconds);
        m_ui->id301->setChecked(m_request.add);
        return true;
    }
    RandomExamRequest work = m_request;
    work.mode = m_ui->id352->isChecked() ? RandomExamRequest::ByNumber : RandomExamRequest::ByDuration;
    if (!DDX_Duration(*this, true, 151, work.duration))
        return false;
    int number = 0;
    if (!DDX_TextInt(*this, true, 152, number))
        return false;
    // A negative number shows the too-small message naming 0, and one above 10000 shows the
    // too-big message naming 10000. For example, -3 reports 0. Focus then moves to the field so it
    // can be corrected.
    if (number < 0 || number > kMaxNumber) {
        AfxMessageBox(number < 0 ? IDS_NUMBER_TOO_SMALL : IDS_NUMBER_TOO_BIG, MB_OK | MB_ICONEXCLAMATION,
                      {QString::number(number < 0 ? 0 : kMaxNumber)});
        m_ui->id152->setFocus();
        return false;
    }
    work.number = number;
    if (!DDX_TextUInt(*this, true, 153, work.defaultSeconds))
        return false;
    work.add = m_ui->id301->isChecked();
    m_request = work;
    return true;
}
