/*
 * Runs the Customize dialog on the grid font record and the copy type. The constructor builds the
 * face combo, the size edit and two radio buttons, and names each after its control id so
 * DoDataExchange can find it by id. DoDataExchange moves values between the record and the
 * controls in both directions. RunCustomizeDialog stores the font only when the dialog ends with
 * OK.
 */
#include "duzedorivu/forms/customize_qa.h"

#include "duzedorivu/forms/grid_font.h"

#include "controls/widgets/font_combo_box.h"
#include "framework/widgets/data_exchange.h"
#include "platform/classlib/message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString staticName()
{
    // The labels and the group box all get this one name, and no code here looks them up by id.
    return CDialog::ObjectNameOf(0xFFFF);
}

} // namespace

CCustomizeQA::CCustomizeQA(const WinApi::LOGFONT& font, int copyType, QWidget* parent)
    : CDialog(kDialog, parent), m_font(font), m_copyType(copyType)
{
    auto* grid = new QGridLayout(this);
    auto* faceLabel = new QLabel(this);
    faceLabel->setObjectName(staticName());
    auto* face = new CFontComboBox(this);
    face->setObjectName(ObjectNameOf(kFaceCombo));
    face->EnumerateFonts();
    face->setEditable(true); // a face the system lacks can still be kept
    auto* sizeLabel = new QLabel(this);
    sizeLabel->setObjectName(staticName());
    auto* size = new QLineEdit(this);
    size->setObjectName(ObjectNameOf(kSizeEdit));
    faceLabel->setBuddy(face);
    sizeLabel->setBuddy(size);
    auto* copy = new QGroupBox(this);
    copy->setObjectName(staticName());
    auto* copyLayout = new QVBoxLayout(copy);
    for (uint32_t id : {kAsHtml, kAsPlaceholder}) {
        auto* radio = new QRadioButton(copy);
        radio->setObjectName(ObjectNameOf(id));
        copyLayout->addWidget(radio);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCustomizeQA::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCustomizeQA::reject);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(face, 0, 1);
    grid->addWidget(sizeLabel, 1, 0);
    grid->addWidget(size, 1, 1);
    grid->addWidget(copy, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
}

bool CCustomizeQA::DoDataExchange(bool saveAndValidate)
{
    auto* face = Item<QComboBox>(kFaceCombo);
    if (saveAndValidate) {
        int height = 0;
        // A size that is not an integer, or lies outside 5 to 50, fails validation and leaves the
        // record and copy type unchanged.
        if (!DDX_TextInt(*this, true, kSizeEdit, height)
            || !DDV_MinMaxInt(true, height, kMinimumSize, kMaximumSize, GetDlgItem(kSizeEdit)))
            return false;
        m_font.lfHeight = height;
        if (face)
            WinApi::setFaceName(m_font, face->currentText().left(WinApi::kFaceNameSize - 1));
        auto* placeholder = Item<QRadioButton>(kAsPlaceholder);
        // Copy type 1 needs the placeholder button present and checked. Any other state, including
        // a missing button, gives 0.
        m_copyType = placeholder && placeholder->isChecked() ? 1 : 0;
        return true;
    }
    if (face)
        face->setEditText(WinApi::faceName(m_font));
    // Example: a stored height of -12 shows as 12, and saving it back stores 12.
    int height = std::abs(m_font.lfHeight); // a character height counts as the size too
    DDX_TextInt(*this, false, kSizeEdit, height);
    if (auto* radio = Item<QRadioButton>(m_copyType == 1 ? kAsPlaceholder : kAsHtml))
        radio->setChecked(true);
    return true;
}

bool RunCustomizeDialog(int& copyType, QWidget* parent)
{
    CCustomizeQA dialog(GridLogFont(), copyType, parent);
    // Cancel leaves both the grid font and copyType untouched.
    if (dialog.DoModal() != IDOK)
        return false;
    SetGridLogFont(dialog.GetFont());
    copyType = dialog.GetCopyType();
    return true;
}
