/*
 * Exchanges the project settings with the course or exam form of one dialog, chosen in the
 * constructor by the exam flag. The constructor builds the form and sets up file browsing for the
 * database field. For a course it deletes the exam-only widgets and nulls their pointers, so every
 * later use of them sits behind the exam flag. DoDataExchange either fills the fields from the
 * settings, or checks the fields and writes them back.
 */
#include "editor/project_properties_dlg.h"

#include "framework/widgets/data_exchange.h"
#include "model/course/project_info.h"

#include "ui_project_properties_dlg.h"

namespace {
constexpr uint32_t IDS_DATABASE_FILE_FILTER = 421;
}

CProjectPropertiesDlg::CProjectPropertiesDlg(CProjectInfo& info, const QString& projectFolder, QWidget* parent)
    : CDialog(info.m_bExam ? IDD_EXAM : IDD_COURSE, parent)
    , m_info(info)
    , m_ui(std::make_unique<Ui::ProjectPropertiesDlg>())
{
    m_ui->setupUi(this);
    // The labels take the resource's static texts in order.
    for (QLabel* label : {m_ui->subfolderLabel, m_ui->prefixLabel, m_ui->databaseLabel, m_ui->questionsLabel,
                          m_ui->durationLabel})
        label->setObjectName(ObjectNameOf(0xFFFF));
    // The database field browses for files of the extension qadb with filter string 421.
    m_ui->id154->SetBrowseFile(IDS_DATABASE_FILE_FILTER, QStringLiteral("qadb"), true);
    m_ui->id154->SetInitialDir(projectFolder, false);
    if (!info.m_bExam) {
        // A course has none of the exam's fields.
        for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->questionsLabel, m_ui->id155, m_ui->durationLabel,
                                                                m_ui->id156, m_ui->id301})
            delete widget;
        // The generated form object still holds the deleted widgets, so its pointers are cleared
        // to keep nothing dangling.
        m_ui->questionsLabel = m_ui->durationLabel = nullptr;
        m_ui->id155 = m_ui->id156 = nullptr;
        m_ui->id301 = nullptr;
    }
}

CProjectPropertiesDlg::~CProjectPropertiesDlg() = default;

bool CProjectPropertiesDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id151->setText(m_info.m_title);
        m_ui->id152->setText(m_info.m_subfolder);
        m_ui->id153->setText(m_info.m_filePrefix);
        m_ui->id154->setText(m_info.m_duzedorivu);
        if (m_info.m_bExam) {
            // The page count is stored unsigned and goes through an int for the text exchange.
            int pages = int(m_info.m_pages);
            DDX_TextInt(*this, false, 155, pages);
            DDX_TextInt(*this, false, 156, m_info.m_duration);
            m_ui->id301->setChecked(m_info.m_bShuffle);
        }
        return true;
    }
    // Nothing reaches the settings unless every field is valid.
    int pages = int(m_info.m_pages);
    int duration = m_info.m_duration;
    // Each field is read and then range-checked in turn, and the first failure ends the chain:
    // with 2 questions the 3 to 3000 check fails and the duration is never read.
    if (m_info.m_bExam) {
        if (!DDX_TextInt(*this, true, 155, pages)
            || !DDV_MinMaxInt(true, pages, kMinimum, kMaximum, m_ui->id155)
            || !DDX_TextInt(*this, true, 156, duration)
            || !DDV_MinMaxInt(true, duration, kMinimum, kMaximum, m_ui->id156))
            return false;
    }
    m_info.m_title = m_ui->id151->text();
    m_info.m_subfolder = m_ui->id152->text();
    m_info.m_filePrefix = m_ui->id153->text();
    m_info.m_duzedorivu = m_ui->id154->text();
    if (m_info.m_bExam) {
        // The range check above keeps pages at 3 or more, so the cast to unsigned keeps its value.
        m_info.m_pages = uint32_t(pages);
        m_info.m_duration = duration;
        m_info.m_bShuffle = m_ui->id301->isChecked();
    }
    return true;
}
