/*
 * Runs the printable-version dialog. The constructor wires OK, Cancel and the id301 check box,
 * which toggles the tree's extended selection. OnInitDialog builds the options grid once and fills
 * the check-box tree from the working manifest. DoDataExchange validates the file name and prunes
 * the manifest on OK. DoPropertyExchange moves grid values into the settings by property number.
 * Settings and manifest are held by reference, so every change lands in the caller's objects.
 */
#include "editor/book_maker_dlg.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "editor/options_grid.h"
#include "editor/wizards/content_view_ctrl.h"
#include "framework/core/file_path.h"
#include "framework/widgets/data_exchange.h"
#include "model/course/manifest.h"
#include "platform/classlib/message_box.h"

#include "ui_book_maker_dlg.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t IDS_OVERWRITE_DESTINATION = 959;

} // namespace

CBookMakerDlg::CBookMakerDlg(CBookMakerSettings& settings, CManifest& workingCopy, QWidget* parent)
    : CDialog(IDD_BOOK_MAKER, parent)
    , m_settings(settings)
    , m_manifest(workingCopy)
    , m_ui(std::make_unique<Ui::BookMakerDlg>())
{
    m_ui->setupUi(this);
    m_ui->id480->setDragEnabled(false);
    connect(m_ui->id301, &QCheckBox::toggled, m_ui->id480, &CContentViewCtrl::SetExtendedSelection);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CBookMakerDlg::~CBookMakerDlg()
{
    // The grid exchanges with this object while it goes.
    if (m_grid)
        m_grid->SetChangeNotifier(nullptr);
}

CContentViewCtrl* CBookMakerDlg::GetTree() const
{
    return m_ui->id480;
}

bool CBookMakerDlg::OnInitDialog()
{
    // The stored name is reduced to what CFilePath's GetFileTitle returns before it is shown;
    // DoDataExchange adds ".html" back only when the typed name has no extension.
    m_settings.m_fileName = CFilePath(m_settings.m_fileName).GetFileTitle();
    // The grid and the tree are built on the first call only, so a later OnInitDialog keeps the
    // grid and the ticks already made in the tree.
    if (!m_grid) {
        m_grid = CreateOptionsGrid(this, m_ui->id901, QStringLiteral("/root/Bookmaker"), this);
        // After CreateOptionsGrid has used the placeholder, the ui member is set to null, so no
        // later code reaches it through m_ui.
        m_ui->id901 = nullptr;

        CContentViewCtrl* tree = m_ui->id480;
        tree->DeleteAllItems();
        tree->LoadOrganization(m_manifest);
        // Only the top-level items are expanded; deeper levels keep whatever state
        // LoadOrganization gives them.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setExpanded(true);
    }
    m_ui->id101->setText(QDir::toNativeSeparators(m_settings.m_outputFolder));
    return CDialog::OnInitDialog();
}

bool CBookMakerDlg::DoDataExchange(bool saveAndValidate)
{
    // Loading only puts the file name into id151; the folder text is set in OnInitDialog.
    if (!saveAndValidate) {
        m_ui->id151->setText(m_settings.m_fileName);
        return true;
    }
    // Leaving with OK: a valid name, ".html" when it has no extension, an
    // existing file only replaced when the person says so (No keeps the
    // dialog open), and the working copy reduced to the ticked pages.
    QString name = m_ui->id151->text().trimmed();
    if (!DDV_FileName(true, name, false, m_ui->id151))
        return false;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".html");
    m_settings.m_fileName = name;
    const QString output = m_settings.OutputPath();
    // Any answer but Yes returns false, with the settings' file name already updated but the
    // manifest untouched.
    if (QFileInfo::exists(output) &&
        AfxMessageBox(IDS_OVERWRITE_DESTINATION, MB_YESNO | MB_ICONQUESTION, {QDir::toNativeSeparators(output)}) != IDYES)
        return false;
    // Pruning comes after every check that can return false, so a refused OK never removes pages
    // from the working copy.
    m_ui->id480->RemoveUncheckedItems(m_manifest);
    return true;
}

void CBookMakerDlg::DoPropertyExchange(CGridProperty* property)
{
    // A null property is ignored. Otherwise each property number from 1 to 13 maps to one settings
    // field, and the DDX helpers decide the direction of the exchange.
    if (!property)
        return;
    CBookMakerSettings& s = m_settings;
    DDX_PropertyBool(property, 1, s.m_bTableOfContents);
    DDX_PropertyBool(property, 2, s.m_bRemoveScripts);
    DDX_PropertyBool(property, 3, s.m_bRemoveImageMaps);
    DDX_PropertyBool(property, 4, s.m_bRemoveButtons);
    DDX_PropertyBool(property, 5, s.m_bRemoveDivs);
    DDX_PropertyString(property, 6, s.m_divClasses);
    DDX_PropertyBool(property, 7, s.m_bRemoveIframes);
    DDX_PropertyString(property, 8, s.m_iframeClasses);
    DDX_PropertyBool(property, 9, s.m_bReplaceFlash);
    DDX_PropertyBool(property, 10, s.m_bLimitWidth);
    DDX_PropertyInt(property, 11, s.m_maxWidth);
    DDX_PropertyBool(property, 12, s.m_bAddToStructure);
    DDX_PropertyList(property, 13, s.m_structureOption);
}
