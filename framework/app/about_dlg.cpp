#include "framework/app/about_dlg.h"

#include "ui_about_dlg.h"

#include "framework/app/app_ids.h"
#include "framework/app/version_record.h"
#include "platform/resources/resource_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

CAboutDlg::CAboutDlg(QWidget* parent)
    : CDialog(IDD_ABOUTBOX, parent)
    , m_ui(std::make_unique<Ui::AboutDlg>())
{
    m_ui->setupUi(this);
    m_ui->address->hide();
    connect(m_ui->id1, &QPushButton::clicked, this, &CAboutDlg::OnOK);

    const auto logo = Resources::ResourceLookup::current().custom(QString::fromUtf16(kLogoResourceName),
                                                                   kLogoResourceType);
    if (logo) {
        auto* renderer = new QSvgRenderer(*logo, this);
        if (renderer->isValid())
            m_logo = renderer;
        else
            delete renderer;
    }
    m_ui->id200->installEventFilter(this);
}

CAboutDlg::~CAboutDlg() = default;

bool CAboutDlg::OnInitDialog()
{
    // The base sets the resource texts; the version texts go onto them.
    const bool result = CDialog::OnInitDialog();
    ShowVersion();
    return result;
}

void CAboutDlg::ShowVersion()
{
    if (m_versionShown || !GetDlgItem(IDC_ABOUT_DESCRIPTION))
        return;
    const auto record = CVersionRecord::Program();
    if (!record)
        return;
    m_versionShown = true;
    setWindowTitle(windowTitle() + record->productName);
    m_ui->id100->setText(record->fileDescription);
    m_ui->id101->setText(m_ui->id101->text() + record->productVersion);
    m_ui->id102->setText(record->legalCopyright);
    m_ui->address->setText(record->webAddress);
    m_ui->address->setVisible(!record->webAddress.isEmpty());
    m_ui->id103->setText(m_extraText);
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->id200 && event->type() == QEvent::Paint && m_logo) {
        QPainter painter(m_ui->id200);
        // Stretched over the whole control, as the drawing's own proportions
        // are the control's.
        m_logo->render(&painter, QRectF(m_ui->id200->rect()));
        return true;
    }
    return CDialog::eventFilter(watched, event);
}
