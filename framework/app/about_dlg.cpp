/*
 * Builds the About box from its designer form and fills it from the version record of an
 * executable. The constructor loads the SVG logo from the custom resource lookup and filters the
 * paint events of control id200 so that eventFilter draws that logo. OnInitDialog lets the base
 * set the resource texts first, and only then does ShowVersion append to them. The version file
 * and the extra text are read in ShowVersion, so SetVersionFile and SetExtraText must be called
 * before the dialog initialises.
 */
#include "framework/app/about_dlg.h"

#include "ui_about_dlg.h"

#include "framework/app/app_ids.h"
#include "framework/core/file_version.h"
#include "framework/widgets/hyper_link.h"
#include "platform/resources/resource_lookup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

CAboutDlg::CAboutDlg(QWidget* parent)
    : CDialog(IDD_ABOUTBOX, parent)
    , m_ui(std::make_unique<Ui::AboutDlg>())
{
    m_ui->setupUi(this);
    // applicationFilePath needs a running application object. Without one the path stays empty
    // until SetVersionFile sets it.
    if (QCoreApplication::instance())
        m_versionFile = QCoreApplication::applicationFilePath();
    connect(m_ui->id1, &QPushButton::clicked, this, &CAboutDlg::OnOK);

    const auto logo = Resources::ResourceLookup::current().custom(QString::fromUtf16(kLogoResourceName),
                                                                   kLogoResourceType);
    if (logo) {
        // The renderer is parented to the dialog and is freed with it. An invalid drawing is
        // deleted at once, so m_logo stays null and paints fall through to the base.
        auto* renderer = new QSvgRenderer(*logo, this);
        if (renderer->isValid())
            m_logo = renderer;
        else
            delete renderer;
    }
    // Without this filter, eventFilter would never see the paint events of id200.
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
    // The flag keeps the texts from being appended twice. A second pass would add the product name
    // to the caption again.
    if (m_versionShown || !GetDlgItem(IDC_ABOUT_DESCRIPTION))
        return;
    CFileVersion version;
    if (!version.Open(m_versionFile))
        return;
    // The flag is set only after Open succeeds, so a failed open leaves a later call free to try
    // again.
    m_versionShown = true;
    QString productName, productVersion, description, copyright, address;
    version.GetProductName(productName);
    version.GetProductVersion(productVersion);
    version.GetFileDescription(description);
    version.GetLegalCopyright(copyright);
    version.QueryStringValue(QStringLiteral("WebAddress"), address);
    // The caption and id101 keep their resource text as a prefix and get the version values
    // appended to it.
    setWindowTitle(windowTitle() + productName);
    m_ui->id100->setText(description);
    m_ui->id101->setText(m_ui->id101->text() + productVersion);
    m_ui->id102->setText(copyright);
    if (!address.isEmpty()) {
        m_link = new CHyperLink(this);
        m_link->SetUrl(address);
        m_link->Attach(m_ui->id102);
    }
    m_ui->id103->setText(m_extraText);
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->id200 && event->type() == QEvent::Paint && m_logo) {
        QPainter painter(m_ui->id200);
        // Stretched over the whole control, as the drawing's own proportions
        // are the control's.
        m_logo->render(&painter, QRectF(m_ui->id200->rect()));
        // Returning true keeps the control from painting itself over the logo.
        return true;
    }
    return CDialog::eventFilter(watched, event);
}
