/*
 * Edits the database's scoring scale in a grid whose row 0 holds the column titles and whose
 * column 0 holds the row numbers. OnInitDialog fills the rows from the outcome elements and grows
 * the grid so that every outcome fits. OnStandard overwrites the cells with kStandardScale. On
 * saving, DoDataExchange builds a fresh outcomes element from the rows and merges it into the
 * file's, creating that element only when there is something to store. FitColumns splits the width
 * again after each resize.
 */
#include "duzedorivu/rating_dlg.h"

#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/new_group_dlg.h"
#include "controls/grid/cell_format.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "model/questions/layout_merge.h"
#include "platform/classlib/message_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kOutcomes = QStringLiteral("outcomes");
const QString kOutcome = QStringLiteral("outcome");
const QString kCondition = QStringLiteral("condition");
const QString kRating = QStringLiteral("rating");
constexpr uint32_t kTitles = 52;
constexpr WinApi::COLORREF kTitleBackground = 0xE6E6E6; // RGB(230, 230, 230)
constexpr int kNumberColumnWidth = 30;
} // namespace

CRatingDlg::CRatingDlg(CDatabaseQA& database, QWidget* parent)
    : CDialog(kDialog, parent), m_database(database)
{
    setWindowTitle(QStringLiteral("Scoring"));
    auto* layout = new QVBoxLayout(this);
    // A numbered heading column, then condition and rating.
    m_grid = new CExpandableGrid(kDataRows + 1, 3, 1, 1, this);
    m_grid->setObjectName(ObjectNameOf(kGrid));
    m_grid->setMinimumSize(460, 320);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* standard = new QPushButton(QStringLiteral("&Standard"), this);
    standard->setObjectName(ObjectNameOf(kStandard));
    connect(standard, &QPushButton::clicked, this, [this] { OnStandard(); });
    buttons->addWidget(standard);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    AddOkCancelButtons(*this, *layout);
}

bool CRatingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The leading newline leaves the number column's title empty, so the resource's two lines fall
    // over the condition and rating columns.
    m_grid->SetColumnTitles(QLatin1Char('\n') + LoadResourceString(kTitles, QStringLiteral("Condition\nResult")));
    auto format = std::make_unique<CCellFormat>();
    format->BackColor = kTitleBackground;
    m_grid->SetRowFormat(0, m_grid->AddFormat(std::move(format)));
    for (int row = 1; row < m_grid->GetRowCount(); ++row)
        m_grid->SetCellText(row, 0, QString::number(row));
    m_grid->ClearCells(false);
    const XmlNodeList outcomes = XmlSelectNodes(m_database.document, QStringLiteral("/questestinterop/outcomes/outcome"));
    const int32_t count = XmlGetLength(outcomes);
    // A longer scale than the grid's rows gets rows of its own: no outcome
    // may be lost by a mere OK.
    if (count >= m_grid->GetRowCount())
        m_grid->ExpandRows(count - m_grid->GetRowCount() + 1);
    for (int32_t i = 0; i < count; ++i) {
        const XmlNode outcome = XmlGetItem(outcomes, i);
        m_grid->SetCellText(i + 1, kConditionColumn, XmlGetAttribute(outcome, kCondition));
        m_grid->SetCellText(i + 1, kRatingColumn, XmlGetAttribute(outcome, kRating));
    }
    FitColumns();
    return true;
}

void CRatingDlg::OnStandard()
{
    m_grid->ClearCells(false);
    // The standard scale has 7 grades, which fill rows 1 to 7; the focus then goes to the first
    // condition.
    for (size_t i = 0; i < kStandardScale.size(); ++i) {
        m_grid->SetCellText(int(i) + 1, kConditionColumn, QString::fromLatin1(kStandardScale[i].condition));
        m_grid->SetCellText(int(i) + 1, kRatingColumn, QString::fromLatin1(kStandardScale[i].rating));
    }
    m_grid->SetFocusCell(1, kConditionColumn);
    m_grid->update();
}

bool CRatingDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate)
        return true;
    const XmlNode root = m_database.GetRoot();
    // Without a root nothing is stored, yet the exchange still succeeds and the dialog closes.
    if (root.isNull())
        return true;
    // The rows as a new version of the scale; only what differs from the
    // file's goes into it, in the layout the file has.
    const XmlElement wanted = XmlCreateElement(m_database.document, kOutcomes);
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const QString condition = m_grid->GetItemText(row, kConditionColumn);
        // A row with an empty condition is dropped even if it has a rating. The order of the
        // remaining rows becomes the order of the outcomes.
        if (condition.isEmpty())
            continue;
        const XmlNode outcome = XmlAppendNewElement(wanted, kOutcome);
        XmlSetAttribute(outcome, kCondition, condition);
        XmlSetAttribute(outcome, kRating, m_grid->GetItemText(row, kRatingColumn));
    }
    XmlNode outcomes = XmlSelectSingleNode(root, kOutcomes);
    // With no outcomes element and no filled rows, nothing is created, so an empty grid leaves a
    // database without a scale untouched. Otherwise an empty element is placed, and the rows reach
    // it through the same merge.
    if (outcomes.isNull()) {
        if (!wanted.hasChildNodes())
            return true;
        outcomes = XmlCreateElement(m_database.document, kOutcomes);
        InsertKeepingLayout(root, outcomes, XmlNode());
    }
    MergeKeepingLayout(outcomes, wanted);
    return true;
}

void CRatingDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    FitColumns();
}

void CRatingDlg::FitColumns()
{
    // Condition and rating share the client area beside the numbers.
    const int half = std::max(20, (m_grid->ClientRect().width() - kNumberColumnWidth) / 2);
    m_grid->SetColumnWidth(0, kNumberColumnWidth);
    m_grid->SetColumnWidth(kConditionColumn, half);
    m_grid->SetColumnWidth(kRatingColumn, half);
    m_grid->update();
}
