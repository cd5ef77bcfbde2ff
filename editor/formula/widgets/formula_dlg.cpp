/*
 * Runs the formula editor dialog. The dialog owns the tree, hands it to the formula window, and
 * adds Undo and Redo buttons, a settings dialog and palette buttons that insert items. Each edit
 * path first ends any open in-place edit, then calls TreeChanged on the window; its treeChanged
 * signal keeps the Undo and Redo buttons enabled to match the tree's lists. The format is shared
 * through GetFormulaFormat. It is loaded from the profile when the dialog is built, and saved on
 * OK only if the settings dialog changed it.
 */
#include "editor/formula/widgets/formula_dlg.h"

#include "editor/formula/bin_tree_format.h"
#include "editor/formula/widgets/formula_ctrl.h"
#include "editor/formula/widgets/formula_editor_services.h"
#include "editor/formula/widgets/formula_in_place_edit.h"
#include "editor/formula/widgets/formula_settings_dlg.h"
#include "editor/formula/widgets/matrix_dlg.h"
#include "editor/formula/widgets/palette_pictures.h"
#include "editor/formula/widgets/palette_rules.h"
#include "editor/formula/widgets/tool_bar_btn.h"
#include "platform/classlib/message_box.h"
#include "ui_formula_dlg.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The palettes: button, bitmap, columns of the popup, picture width.
struct PaletteSetup
{
    // Palette button id, also passed to DrawPalettePictures for the fallback pictures.
    int button;
    uint32_t bitmap;
    // Number of columns in the popup grid.
    int columns;
    // Width of each picture, given both to SetPalette and to the fallback drawing.
    int width;
};
// This order is also the order of the tooltips that follow Undo and Redo in the resource string.
constexpr PaletteSetup kPalettes[] = {
    {FormulaPaletteId::Relations, 140, 3, 21},  {FormulaPaletteId::Brackets, 141, 5, 21},
    {FormulaPaletteId::UpperGreek, 142, 4, 21}, {FormulaPaletteId::LowerGreek, 143, 4, 21},
    {FormulaPaletteId::Sums, 144, 1, 21},       {FormulaPaletteId::Products, 145, 1, 21},
    {FormulaPaletteId::Integrals, 146, 3, 21},  {FormulaPaletteId::Derivatives, 147, 2, 21},
    {FormulaPaletteId::Matrices, 148, 3, 21},   {FormulaPaletteId::Operators, 149, 3, 21},
    {FormulaPaletteId::Functions, 150, 4, 32},  {FormulaPaletteId::CoreData, 151, 1, 32},
    {FormulaPaletteId::Vectors, 152, 3, 21},    {FormulaPaletteId::Arrows, 153, 3, 21},
};
constexpr WinApi::COLORREF kTransparent = 0x00FFFFFF;

// A curved arrow for Undo (pointing left) or Redo (right) where the icon
// theme has none.
QIcon drawnArrow(bool redo)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // For Redo, the mirror x to 20 minus x turns the left arrow into a right one: the tip at x 1
    // lands at x 19.
    if (redo)
        painter.setTransform(QTransform(-1, 0, 0, 1, 20, 0));
    painter.setPen(QPen(QColor(40, 70, 140), 2));
    QPainterPath curve;
    curve.moveTo(5, 8);
    curve.cubicTo(12, 3, 19, 9, 15, 16);
    painter.drawPath(curve);
    painter.setBrush(QColor(40, 70, 140));
    painter.setPen(Qt::NoPen);
    // The arrowhead sits at the curve's left end, where the path starts.
    painter.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(8, 3), QPointF(8, 13)}));
    return QIcon(picture);
}

} // namespace

CFormulaDlg::CFormulaDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::FormulaDlg>())
{
    InstallFormulaEditorServices();
    GetFormulaFormat().LoadProfile(ProfileEntry());

    m_ui->setupUi(this);
    m_ui->fileNameLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Like the palette buttons, Undo and Redo take the focus when clicked.
    m_ui->id1004->setFocusPolicy(Qt::StrongFocus);
    m_ui->id1007->setFocusPolicy(Qt::StrongFocus);
    connect(m_ui->id1004, &QToolButton::clicked, this, [this] { OnUndo(); });
    connect(m_ui->id1007, &QToolButton::clicked, this, [this] { OnRedo(); });
    connect(m_ui->id1005, &QPushButton::clicked, this, [this] { OnSettings(); });
    // Every TreeChanged, wherever it comes from, refreshes the Undo and Redo buttons.
    connect(formulaWindow(), &CFormulaCtrl::treeChanged, this, [this] { updateUndoButtons(); });
    for (const PaletteSetup& palette : kPalettes)
        connect(paletteButton(palette.button), &CToolBarBtn::paletteItem, this,
                [this](int index, int buttonId) { OnPaletteItem(index, buttonId); });
}

CFormulaDlg::~CFormulaDlg()
{
    // The tree goes before the child windows: an edit still open ends now,
    // while its node exists, and the window lets go of the tree.
    endEditing();
    formulaWindow()->SetTree(nullptr);
}

CFormulaCtrl* CFormulaDlg::formulaWindow() const { return m_ui->id1002; }
CToolBarBtn* CFormulaDlg::paletteButton(int buttonId) const { return Item<CToolBarBtn>(uint32_t(buttonId)); }
QToolButton* CFormulaDlg::undoButton() const { return m_ui->id1004; }
QToolButton* CFormulaDlg::redoButton() const { return m_ui->id1007; }

bool CFormulaDlg::OnInitDialog()
{
    undoButton()->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), drawnArrow(false)));
    redoButton()->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"), drawnArrow(true)));
    // The tree is attached and its first state recorded before anything can edit it. CanUndo needs
    // two entries, so Undo stays disabled until the first change.
    formulaWindow()->SetTree(&tree);
    tree.TakeSnapshot();
    CDialog::OnInitDialog();
    formulaWindow()->TreeChanged();
    setUpPalettes();

    // The tips of Undo, Redo and the palettes, in the order of the buttons.
    const QStringList tips = LoadResourceString(kTooltipString).split(QLatin1Char(';'));
    QList<QWidget*> buttons{undoButton(), redoButton()};
    for (const PaletteSetup& palette : kPalettes)
        buttons.append(paletteButton(palette.button));
    // Tips are matched to buttons by position. Extra tips are ignored, and missing ones leave
    // buttons without a tip. With 14 palettes, up to 16 tips are used.
    for (qsizetype i = 0; i < buttons.size() && i < tips.size(); ++i)
        buttons[i]->setToolTip(tips[i]);
    updateUndoButtons();
    formulaWindow()->setFocus();
    return true;
}

void CFormulaDlg::setUpPalettes()
{
    for (const PaletteSetup& palette : kPalettes) {
        CToolBarBtn* button = paletteButton(palette.button);
        // The pictures of the resources; drawn here when a bundle lacks them.
        if (!button->SetPalette(palette.columns, palette.bitmap, palette.width, kTransparent)) {
            QList<QPixmap> pictures;
            for (const QImage& picture : DrawPalettePictures(palette.button, palette.width))
                pictures.append(QPixmap::fromImage(picture));
            button->SetPalette(palette.columns, std::move(pictures));
        }
        // The text is cleared so the button shows only its picture.
        button->setText(QString());
    }
}

bool CFormulaDlg::DoDataExchange(bool save)
{
    if (save) {
        // Saving copies the edited file name back into the member.
        fileName = m_ui->id151->text();
    } else {
        m_ui->id151->setText(fileName);
        // Loading also enables or disables the field according to fileNameEditable.
        m_ui->id151->setEnabled(fileNameEditable);
    }
    return true;
}

void CFormulaDlg::updateUndoButtons()
{
    undoButton()->setEnabled(tree.CanUndo());
    redoButton()->setEnabled(tree.CanRedo());
}

void CFormulaDlg::endEditing()
{
    if (CFormulaInPlaceEdit* edit = formulaWindow()->GetInPlaceEdit())
        edit->EndEdit();
}

void CFormulaDlg::OnUndo()
{
    // An open edit is recorded first; undoing rebuilds the tree under it.
    endEditing();
    tree.Undo();
    formulaWindow()->TreeChanged();
}

void CFormulaDlg::OnRedo()
{
    endEditing();
    tree.Redo();
    formulaWindow()->TreeChanged();
}

void CFormulaDlg::OnSettings()
{
    endEditing();
    CFormulaSettingsDlg settings(this);
    // The settings dialog edits a copy, so Cancel leaves the shared format untouched.
    settings.format.CopyFrom(GetFormulaFormat());
    if (settings.DoModal() != IDOK)
        return;
    GetFormulaFormat().CopyFrom(settings.format);
    // The new format is applied to the whole tree before the window lays it out again.
    tree.ApplyFormat(nullptr);
    formulaWindow()->TreeChanged();
    // This flag marks that OnOK must write the profile.
    settingsChanged = true;
}

void CFormulaDlg::OnOK()
{
    // A failed write has told its message; the dialog still ends with OK.
    if (settingsChanged)
        GetFormulaFormat().SaveProfile(ProfileEntry());
    CDialog::OnOK();
}

bool CFormulaDlg::AskMatrixSize(int& columns, int& rows)
{
    // columns and rows work in both directions: they seed the dialog and are overwritten only on
    // OK.
    CMatrixDlg dialog(this);
    dialog.columns = columns;
    dialog.rows = rows;
    if (dialog.DoModal() != IDOK)
        return false;
    columns = dialog.columns;
    rows = dialog.rows;
    return true;
}

int CFormulaDlg::OnPaletteItem(int index, int buttonId)
{
    endEditing();
    // The matrix size is asked through a callback, so ApplyPaletteItem opens the dialog only for
    // the items that need it.
    const int result = ApplyPaletteItem(tree, index, buttonId,
                                        [this](int& columns, int& rows) { return AskMatrixSize(columns, rows); });
    formulaWindow()->TreeChanged();
    // The focus returns to the formula window so typing continues there after a palette click.
    formulaWindow()->setFocus();
    return result;
}
