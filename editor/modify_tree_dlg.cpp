/*
 * Keeps the file cleaner's options in a property grid that stands in place of placeholder 901, and
 * the scope in two radio buttons. OnInitDialog makes the grid once and registers this dialog as
 * its change notifier. DoPropertyExchange moves one grid property to or from m_settings by the
 * property's number. DoDataExchange moves only the scope. The destructor detaches the notifier
 * before the members go.
 */
#include "editor/modify_tree_dlg.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "editor/options_grid.h"

#include "ui_modify_tree_dlg.h"


CModifyTreeDlg::CModifyTreeDlg(QWidget* parent)
    : CDialog(IDD_MODIFY_TREE, parent)
    , m_ui(std::make_unique<Ui::ModifyTreeDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CModifyTreeDlg::~CModifyTreeDlg()
{
    // The grid exchanges with this object while it goes.
    if (m_grid)
        m_grid->SetChangeNotifier(nullptr);
}

bool CModifyTreeDlg::OnInitDialog()
{
    // The grid is made only once, even if initialization runs again. The placeholder pointer is
    // then cleared because the grid has taken its place.
    if (!m_grid) {
        m_grid = CreateOptionsGrid(this, m_ui->id901, QStringLiteral("/root/Cleaner"), this);
        m_ui->id901 = nullptr;
    }
    return CDialog::OnInitDialog();
}

bool CModifyTreeDlg::DoDataExchange(bool saveAndValidate)
{
    // Loading checks one of the two buttons. Any scope other than EntireCourse shows as the
    // current page.
    if (!saveAndValidate) {
        (m_scope == EntireCourse ? m_ui->id352 : m_ui->id351)->setChecked(true);
        return true;
    }
    // Saving reads only the entire-course button, so if neither button is checked the scope
    // becomes CurrentPage.
    m_scope = m_ui->id352->isChecked() ? EntireCourse : CurrentPage;
    return true;
}

void CModifyTreeDlg::DoPropertyExchange(CGridProperty* property)
{
    if (!property)
        return;
    CCleanerSettings& s = m_settings;
    // Each number names one grid property. The switches and their texts come in pairs (1-2, 3-4,
    // 5-6), and switch 10 goes with the handler texts 11 and 12.
    DDX_PropertyBool(property, 1, s.m_bChangeStyleSheets);
    DDX_PropertyString(property, 2, s.m_styleSheets);
    DDX_PropertyBool(property, 3, s.m_bChangeScriptFile);
    DDX_PropertyString(property, 4, s.m_scriptFile);
    DDX_PropertyBool(property, 5, s.m_bChangeBodyClass);
    DDX_PropertyString(property, 6, s.m_bodyClass);
    DDX_PropertyBool(property, 7, s.m_bConvertTitleTables);
    DDX_PropertyBool(property, 8, s.m_bSynchronizeTitles);
    DDX_PropertyBool(property, 9, s.m_bEnableVisualStyles);
    DDX_PropertyBool(property, 10, s.m_bInsertBodyScripts);
    DDX_PropertyString(property, 11, s.m_onload);
    DDX_PropertyString(property, 12, s.m_onunload);
    DDX_PropertyBool(property, 13, s.m_bMarkAsHtml5);
    DDX_PropertyBool(property, 14, s.m_bConvertPictView);
}
