/*
 * Builds the gap dialog in code: four kind radio buttons, each followed by its controls, then a
 * frame for the word grid, the field width and OK/Cancel. Controls are found again by object names
 * made from their ids. DoDataExchange moves the chosen kind's members of m_values to and from the
 * controls and enables the controls by kind. OnInitDialog builds the word grid from its frame, and
 * WriteGapRow turns m_values into a row of the gap grid through GapRowFromValues.
 */
#include "duzedorivu/forms/new_gap_dlg.h"

#include "duzedorivu/forms/expandable_grid.h"

#include "framework/widgets/data_exchange.h"
#include "platform/classlib/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Every label gets this one id; no code here looks a label up by id.
constexpr uint32_t kStatic = 0xFFFF;
constexpr uint32_t kWordLayout = 51;
// Columns of the gap grid (layout 42): 0 is the number, then text, width and type.
constexpr int kGapTextColumn = 1;
constexpr int kGapWidthColumn = 2;
constexpr int kGapTypeColumn = 3;

template<class T>
T* make(QWidget* parent, uint32_t id)
{
    auto* widget = new T(parent);
    widget->setObjectName(CDialog::ObjectNameOf(id));
    return widget;
}

QLineEdit* edit(QWidget* parent, uint32_t id)
{
    return make<QLineEdit>(parent, id);
}

} // namespace

CNewGapDlg::CNewGapDlg(QWidget* parent) : CDialog(kDialog, parent)
{
    auto* layout = new QGridLayout(this);
    auto* kinds = new QButtonGroup(this);
    const auto kindButton = [&](int kind, int row) {
        // Object names run from kFirstKind (351 to 354). The group id equals the kind, so
        // checkedId reads back a CGapValues::Kind.
        auto* button = make<QRadioButton>(this, kFirstKind + uint32_t(kind));
        kinds->addButton(button, kind);
        layout->addWidget(button, row, 0, 1, 4);
        connect(button, &QRadioButton::clicked, this, [this, kind] { OnKind(kind); });
    };
    // Text comparison
    kindButton(0, 0);
    layout->addWidget(edit(this, kText), 1, 1, 1, 3);
    layout->addWidget(make<QCheckBox>(this, kIgnoreCase), 2, 1, 1, 3);
    // Number comparison
    kindButton(1, 3);
    layout->addWidget(make<QLabel>(this, kStatic), 4, 1);
    layout->addWidget(edit(this, kValue), 4, 2, 1, 2);
    auto* toleranceOn = make<QCheckBox>(this, kToleranceOn);
    connect(toleranceOn, &QCheckBox::clicked, this, [this] { OnTolerance(); });
    layout->addWidget(toleranceOn, 5, 1);
    layout->addWidget(edit(this, kTolerance), 5, 2, 1, 2);
    // Number range
    kindButton(2, 6);
    auto* start = make<QComboBox>(this, kStartOperator);
    start->addItems({QStringLiteral(">="), QStringLiteral(">")});
    auto* end = make<QComboBox>(this, kEndOperator);
    end->addItems({QStringLiteral("<="), QStringLiteral("<")});
    layout->addWidget(make<QLabel>(this, kStatic), 7, 1);
    layout->addWidget(start, 7, 2);
    layout->addWidget(edit(this, kRangeStart), 7, 3);
    layout->addWidget(make<QLabel>(this, kStatic), 8, 1);
    layout->addWidget(end, 8, 2);
    layout->addWidget(edit(this, kRangeEnd), 8, 3);
    // Word list
    kindButton(3, 9);
    // OnInitDialog builds the word grid on this frame through the same id.
    auto* placeholder = make<QFrame>(this, kWordGrid);
    placeholder->setMinimumSize(300, 150);
    layout->addWidget(placeholder, 10, 1, 1, 3);
    // Field width
    auto* widthLabel = make<QLabel>(this, kStatic);
    QLineEdit* width = edit(this, kFieldWidth);
    widthLabel->setBuddy(width); // its mnemonic
    layout->addWidget(widthLabel, 11, 0, 1, 2);
    layout->addWidget(width, 11, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(ObjectNameOf(IDOK));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(ObjectNameOf(IDCANCEL));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addWidget(buttons, 12, 0, 1, 4);
}

bool CNewGapDlg::OnInitDialog()
{
    // The grid is made only once, even if OnInitDialog runs again.
    if (!m_words) {
        m_words = new CExpandableGrid;
        m_words->CreateFromDlgItem(int(kWordGrid), this);
        m_words->LoadFromResource(kWordLayout);
        m_words->ScaleForDpi();
        // Column 0 holds the words and takes the spare width; column 1 holds the right-word radio.
        m_words->StretchColumn = 0;
        m_words->UpdateStretchColumn();
    }
    return CDialog::OnInitDialog();
}

bool CNewGapDlg::DoDataExchange(bool save)
{
    // The group is reached through the first kind button's object name.
    auto* kinds = findChild<QRadioButton*>(ObjectNameOf(kFirstKind))->group();
    auto* start = Item<QComboBox>(kStartOperator);
    auto* end = Item<QComboBox>(kEndOperator);
    const auto text = [this](uint32_t id) { return Item<QLineEdit>(id)->text(); };
    const auto setText = [this](uint32_t id, const QString& value) { Item<QLineEdit>(id)->setText(value); };
    CGapValues& v = m_values;
    if (save) {
        // checkedId and currentIndex give -1 when nothing is chosen; max turns that into 0, a text
        // comparison or the first operator.
        v.kind = std::max(0, kinds->checkedId());
        v.startOperator = std::max(0, start->currentIndex());
        v.endOperator = std::max(0, end->currentIndex());
    } else {
        if (QAbstractButton* button = kinds->button(v.kind))
            button->setChecked(true);
        start->setCurrentIndex(v.startOperator);
        end->setCurrentIndex(v.endOperator);
    }

    // Only the current kind's members are exchanged, so the members of the other kinds keep what
    // m_values already held.
    switch (v.kind) {
    case CGapValues::TextComparison:
        // Both branches of the conditional must be void, hence the cast on the assignment.
        save ? void(v.text = text(kText)) : setText(kText, v.text);
        break;
    case CGapValues::NumberComparison:
        if (save) {
            v.value = text(kValue);
            v.toleranceOn = Item<QCheckBox>(kToleranceOn)->isChecked();
            v.tolerance = text(kTolerance);
        } else {
            setText(kValue, v.value);
            Item<QCheckBox>(kToleranceOn)->setChecked(v.toleranceOn);
            setText(kTolerance, v.tolerance);
        }
        break;
    case CGapValues::NumberRange:
        if (save) {
            v.rangeStart = text(kRangeStart);
            v.rangeEnd = text(kRangeEnd);
        } else {
            setText(kRangeStart, v.rangeStart);
            setText(kRangeEnd, v.rangeEnd);
        }
        break;
    case CGapValues::WordList:
        if (!m_words)
            break;
        if (save) {
            QList<CListWord> words;
            // Every row is read: word from column 0, marked when column 1 holds "1". Rows "a", ""
            // and a marked "b" join to "a;b;2", since empty words are left out before counting.
            for (int r = 0; r < m_words->GetRowCount(); ++r)
                words.append({m_words->GetItemText(r, 0), m_words->GetItemText(r, 1) == u"1"});
            v.wordList = JoinWordList(words);
        } else if (!v.wordList.isEmpty()) {
            const QList<CListWord> words = SplitWordList(v.wordList);
            if (m_words->GetRowCount() < words.size())
                m_words->ExpandRows(int(words.size()) - m_words->GetRowCount());
            m_words->ClearCells(false);
            for (int i = 0; i < words.size(); ++i) {
                m_words->SetCellText(i, 0, words[i].word);
                if (words[i].right)
                    m_words->SetCellText(i, 1, QStringLiteral("1"));
            }
        }
        break;
    default:
        break;
    }

    if (!save) {
        const int kind = v.kind;
        for (uint32_t id : {kText, kIgnoreCase})
            GetDlgItem(id)->setEnabled(kind == CGapValues::TextComparison);
        for (uint32_t id : {kValue, kToleranceOn})
            GetDlgItem(id)->setEnabled(kind == CGapValues::NumberComparison);
        // Tolerance is editable only for a number comparison with tolerance switched on.
        GetDlgItem(kTolerance)->setEnabled(kind == CGapValues::NumberComparison && v.toleranceOn);
        for (uint32_t id : {kRangeStart, kStartOperator, kRangeEnd, kEndOperator})
            GetDlgItem(id)->setEnabled(kind == CGapValues::NumberRange);
        if (m_words)
            m_words->setEnabled(kind == CGapValues::WordList);
    }

    if (save) {
        // ignoreCase is saved whatever the kind.
        v.ignoreCase = Item<QCheckBox>(kIgnoreCase)->isChecked();
        int width = v.fieldWidth;
        // Width must read as a whole number from 1 to 200. On failure false is returned and
        // fieldWidth keeps its old value, although the members saved above are already written.
        if (!DDX_TextInt(*this, true, kFieldWidth, width)
            || !DDV_MinMaxInt(true, width, 1, 200, GetDlgItem(kFieldWidth)))
            return false;
        v.fieldWidth = width;
    } else {
        Item<QCheckBox>(kIgnoreCase)->setChecked(v.ignoreCase);
        DDX_TextInt(*this, false, kFieldWidth, v.fieldWidth);
    }
    return true;
}

void CNewGapDlg::OnKind(int kind)
{
    // Only the kind changes in m_values, so loading shows the new kind's stored values and sets
    // which controls are enabled.
    m_values.kind = kind;
    UpdateData(false);
}

void CNewGapDlg::OnTolerance()
{
    // Changes only the tolerance flag and its edit, without a full exchange, and moves the focus
    // there when tolerance is switched on.
    m_values.toleranceOn = Item<QCheckBox>(kToleranceOn)->isChecked();
    QWidget* tolerance = GetDlgItem(kTolerance);
    tolerance->setEnabled(m_values.toleranceOn);
    if (m_values.toleranceOn)
        tolerance->setFocus();
}

void CNewGapDlg::WriteGapRow(CGridView& grid, int row) const
{
    // The row number doubles as the placeholder number n, so row 3 is the gap of {3}.
    const CGapRow gap = GapRowFromValues(m_values, row);
    grid.SetCellText(row, kGapWidthColumn, QString::number(m_values.fieldWidth));
    grid.SetCellText(row, kGapTextColumn, gap.text);
    grid.SetCellText(row, kGapTypeColumn, gap.keyword);
    grid.SetModified(true);
}
