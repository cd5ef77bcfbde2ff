/*
 * A settings dialog that works on its own format set. The constructor wires each face, colour,
 * bold and italic control of the four style rows to OnStyleChanged, and routes focus loss of the
 * size edits through eventFilter to OnSizeChanged. OnInitDialog builds the sample formula, fills
 * the face lists and selects each record's face. A handler reads the controls back through
 * DoDataExchange, applies the format to the preview tree and redraws it. m_inHandler stops one
 * handler from starting another while its own work moves the focus. OnOK copies the faces before
 * the base class closes the dialog.
 */
#include "editor/formula/widgets/formula_settings_dlg.h"

#include "controls/widgets/color_control.h"
#include "controls/widgets/font_combo_box.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/typed_nodes.h"
#include "editor/formula/widgets/formula_ctrl.h"
#include "framework/widgets/data_exchange.h"
#include "ui_formula_settings_dlg.h"

#include <QCheckBox>
#include <QEvent>

namespace {

// The styles with controls: (record, face, colour, bold, italic).
struct StyleRow
{
    int record;
    uint32_t face;
    uint32_t colour;
    uint32_t bold;
    uint32_t italic;
};
// Each row holds a record number from 2 to 5 and that style's control ids. The face ids are not in
// record order: record 4 uses 1023 and record 5 uses 1022, matching the accessors below.
constexpr StyleRow kStyleRows[] = {
    {2, 1020, 1030, 1010, 1014},
    {3, 1021, 1031, 1011, 1015},
    {4, 1023, 1032, 1012, 1016},
    {5, 1022, 1033, 1013, 1017},
};
// The size edits have consecutive ids starting here, one for each format size.
constexpr uint32_t kFirstSizeEdit = 1040;

std::unique_ptr<CNode> makeNode(uint16_t kind, const QString& text = {})
{
    std::unique_ptr<CNode> node = CBinTree::CreateNode(kind);
    // Only the default null text leaves the node's own text. An empty but non-null text would
    // still be set.
    if (!text.isNull())
        node->SetText(text);
    return node;
}

} // namespace

CFormulaSettingsDlg::CFormulaSettingsDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::FormulaSettingsDlg>())
{
    m_ui->setupUi(this);
    // The static texts take the resource's texts in the form's order.
    for (QWidget* text : std::initializer_list<QWidget*>{
             m_ui->fontGroup, m_ui->head0, m_ui->head1, m_ui->head2, m_ui->head3, m_ui->head4, m_ui->rowLabel1,
             m_ui->rowLabel2, m_ui->rowLabel3, m_ui->rowLabel4, m_ui->sizeGroup, m_ui->sizeLabel0, m_ui->sizeLabel1,
             m_ui->sizeLabel2, m_ui->sizeLabel3, m_ui->sizeLabel4, m_ui->previewGroup})
        text->setObjectName(ObjectNameOf(0xFFFF));

    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Each control reports its change as soon as it is made, so the preview follows every pick and
    // click.
    for (const StyleRow& row : kStyleRows) {
        connect(Item<CFontComboBox>(row.face), &QComboBox::activated, this, [this] { OnStyleChanged(); });
        connect(Item<CColorControl>(row.colour), &CColorControl::colorChosen, this, [this] { OnStyleChanged(); });
        for (uint32_t box : {row.bold, row.italic})
            connect(Item<QCheckBox>(box), &QCheckBox::clicked, this, [this] { OnStyleChanged(); });
    }
    // The size edits are not connected to a change signal. Their loss of focus reaches the dialog
    // through eventFilter.
    for (int i = 0; i < CBinTreeFormat::kSizeCount; ++i)
        GetDlgItem(kFirstSizeEdit + i)->installEventFilter(this);
}

CFormulaSettingsDlg::~CFormulaSettingsDlg() = default;

CFontComboBox* CFormulaSettingsDlg::variableFont() const { return m_ui->id1020; }
CFontComboBox* CFormulaSettingsDlg::constantFont() const { return m_ui->id1021; }
CFontComboBox* CFormulaSettingsDlg::numberFont() const { return m_ui->id1023; }
CFontComboBox* CFormulaSettingsDlg::functionFont() const { return m_ui->id1022; }
CFormulaCtrl* CFormulaSettingsDlg::previewWindow() const { return m_ui->id1003; }

bool CFormulaSettingsDlg::DoDataExchange(bool save)
{
    for (const StyleRow& row : kStyleRows) {
        // Colour goes through the shared exchange helper. Bold and italic are stored as 1 or 0,
        // and any non-zero value shows as checked.
        CFormatInfoOb& record = format.GetRecord(row.record);
        DDX_ColorControl(*this, save, row.colour, record.m_color);
        auto* bold = Item<QCheckBox>(row.bold);
        auto* italic = Item<QCheckBox>(row.italic);
        if (save) {
            record.m_bold = bold->isChecked() ? 1 : 0;
            record.m_italic = italic->isChecked() ? 1 : 0;
        } else {
            bold->setChecked(record.m_bold != 0);
            italic->setChecked(record.m_italic != 0);
        }
    }
    for (int i = 0; i < CBinTreeFormat::kSizeCount; ++i) {
        int size = format.GetSize(i);
        // A size that is not a number, or lies outside kMinSize to kMaxSize, ends the exchange
        // with false. Later sizes are then neither read nor stored, while earlier sizes are
        // already in the format.
        if (!DDX_TextInt(*this, save, kFirstSizeEdit + i, size))
            return false;
        if (!DDV_MinMaxInt(save, size, CBinTreeFormat::kMinSize, CBinTreeFormat::kMaxSize, GetDlgItem(kFirstSizeEdit + i)))
            return false;
        if (save)
            format.SetSize(i, size);
    }
    return true;
}

bool CFormulaSettingsDlg::OnInitDialog()
{
    BuildPreview();
    previewWindow()->SetTree(&previewTree);
    CDialog::OnInitDialog();

    // The fonts are enumerated once into the variable box and copied into the other three.
    variableFont()->EnumerateFonts(kDefaultCharSet);
    for (CFontComboBox* box : {constantFont(), numberFont(), functionFont()})
        box->CopyFontsFrom(*variableFont());
    for (const StyleRow& row : kStyleRows) {
        auto* box = Item<CFontComboBox>(row.face);
        box->drawSamples = false;
        selectFace(box, format.GetRecord(row.record).m_face);
    }
    previewWindow()->SetReadOnly(true);
    return true;
}

void CFormulaSettingsDlg::selectFace(CFontComboBox* box, const QString& face)
{
    // MatchFixedString compares the whole name without regard to case.
    const int found = box->findText(face, Qt::MatchFixedString);
    if (found >= 0) {
        box->setCurrentIndex(found);
        return;
    }
    // A face that is not installed stays the style's face unless the person
    // picks another.
    if (!face.isEmpty()) {
        box->addItem(face);
        box->setCurrentIndex(box->count() - 1);
    } else {
        // An empty face leaves no item selected instead of adding an empty entry.
        box->setCurrentIndex(-1);
    }
}

void CFormulaSettingsDlg::copyFaces()
{
    for (const StyleRow& row : kStyleRows)
        format.GetRecord(row.record).m_face = Item<CFontComboBox>(row.face)->currentText();
}

void CFormulaSettingsDlg::showPreview()
{
    // The preview uses the dialog's own format, not the global one, so it shows changes that are
    // not yet saved.
    previewTree.ApplyFormat(&format);
    previewWindow()->TreeChanged();
}

void CFormulaSettingsDlg::OnStyleChanged()
{
    // Re-entry is refused: a handler's own work can move the focus and fire eventFilter or a
    // control signal again.
    if (m_inHandler)
        return;
    m_inHandler = true;
    // Faces are copied and the preview redrawn only when every value passes the exchange. A
    // rejected size leaves the preview as it was.
    if (UpdateData(true)) {
        copyFaces();
        showPreview();
    }
    m_inHandler = false;
}

void CFormulaSettingsDlg::OnSizeChanged()
{
    if (m_inHandler)
        return;
    m_inHandler = true;
    if (UpdateData(true))
        showPreview();
    m_inHandler = false;
}

void CFormulaSettingsDlg::OnOK()
{
    if (m_inHandler)
        return;
    m_inHandler = true;
    // Faces are copied here because the face combo boxes are not part of DoDataExchange.
    // m_inHandler blocks any focus-out handling that closing the dialog may trigger.
    copyFaces();
    CDialog::OnOK();
    m_inHandler = false;
}

bool CFormulaSettingsDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed only on the size edits, so every watched object here is one of them.
    // Focus losses while the dialog is hidden are ignored.
    if (event->type() == QEvent::FocusOut && isVisible())
        OnSizeChanged();
    return CDialog::eventFilter(watched, event);
}

void CFormulaSettingsDlg::BuildPreview()
{
    // F = Omega * (sum from i = 0 to infinity of m with index "i, j", times k) / sin(r^2)
    CNode* root = previewTree.CreateRoot(FormulaKind::Equation);
    // Nodes that can carry a variant have it fixed explicitly throughout this tree.
    root->SelectVariantIfType(FormulaKind::Equation, 0);
    root->SetLeft(makeNode(FormulaKind::Variable, QStringLiteral("F")));

    std::unique_ptr<CNode> timesA = makeNode(FormulaKind::Times);
    std::unique_ptr<CNode> omega = makeNode(FormulaKind::Constant, QStringLiteral("W"));
    // The face is set on this node itself, as the Greek palettes do.
    omega->SetFaceName(QStringLiteral("Symbol"));
    timesA->SetLeft(std::move(omega));

    std::unique_ptr<CNode> fraction = makeNode(FormulaKind::Division);
    fraction->SelectVariantIfType(FormulaKind::Division, 0);

    std::unique_ptr<CNode> timesB = makeNode(FormulaKind::Times);
    std::unique_ptr<CNode> sum = makeNode(FormulaKind::Sum);
    // The left range slot takes infinity and the right one the equation i = 0, the same slots the
    // Sums palette fills. If the sum has no range node, it stays without limits.
    if (CNode* range = sum->GetLeft()) {
        range->SetLeft(makeNode(FormulaKind::Infinity));
        std::unique_ptr<CNode> lower = makeNode(FormulaKind::Equation);
        lower->SelectVariantIfType(FormulaKind::Equation, 0);
        lower->SetLeft(makeNode(FormulaKind::Variable, QStringLiteral("i")));
        lower->SetRight(makeNode(FormulaKind::Number, QStringLiteral("0")));
        range->SetRight(std::move(lower));
    }
    std::unique_ptr<CNode> m = makeNode(FormulaKind::Variable, QStringLiteral("m"));
    std::unique_ptr<CNode> index = makeNode(FormulaKind::Index);
    // "i, j" is a single variable node, not two.
    index->SetRight(makeNode(FormulaKind::Variable, QStringLiteral("i, j")));
    m->SetRight(std::move(index));
    sum->SetRight(std::move(m));
    timesB->SetLeft(std::move(sum));
    timesB->SetRight(makeNode(FormulaKind::Variable, QStringLiteral("k")));
    fraction->SetLeft(std::move(timesB));

    std::unique_ptr<CNode> function = makeNode(FormulaKind::Func);
    // The cast leaves a node that is not a typed node unchanged.
    if (auto* typed = dynamic_cast<CTypedNode*>(function.get()))
        typed->SetVariant(0);
    std::unique_ptr<CNode> brackets = makeNode(FormulaKind::Brace);
    if (auto* typed = dynamic_cast<CTypedNode*>(brackets.get()))
        typed->SetVariant(0);
    std::unique_ptr<CNode> power = makeNode(FormulaKind::PowerTo);
    power->SetLeft(makeNode(FormulaKind::Constant, QStringLiteral("r")));
    power->SetRight(makeNode(FormulaKind::Number, QStringLiteral("2")));
    // r^2 goes inside the brackets, the brackets become the function's right child, and the
    // function becomes the right side of the fraction.
    brackets->SetLeft(std::move(power));
    function->SetRight(std::move(brackets));
    fraction->SetRight(std::move(function));

    timesA->SetRight(std::move(fraction));
    root->SetRight(std::move(timesA));
}
