/*
 * Lets the user edit an export format's width and height. EditExportFormatSettings copies them
 * into a CExpSizeDialog. DoDataExchange writes them to edits 100 and 101 and reads them back on
 * OK. readSize parses each edit and enforces the range from kMinimum to the format's maximum. A
 * bad field shows a message, selects the edit and stops the exchange, and the stored sizes stay
 * unchanged.
 */
#include "gridwright/exp_size_dialog.h"

#include "gridwright/model/export_format.h"
#include "platform/classlib/message_box.h"
#include "ui_exp_size_dialog.h"

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr uint32_t kInvalidNumber = 1012;
constexpr uint32_t kNumberTooBig = 1014;
constexpr uint32_t kNumberTooSmall = 1016;
constexpr qsizetype kMaxNumberText = 60;

// A decimal integer with blanks and tabs around it; nothing for anything else.
std::optional<qlonglong> expSizeNumber(QString text)
{
    // Only the first 60 characters are parsed; any text past that point is dropped before parsing.
    text.truncate(kMaxNumberText);
    qsizetype from = 0, to = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    const QString digits = text.mid(from, to - from);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, 10);
    // toLongLong accepts a leading plus sign, which is refused here; e.g. " 42\t" gives 42, while
    // "+42", "4 2" or an empty field give nothing, and "-5" parses and then fails the minimum.
    if (!ok || digits.startsWith(u'+'))
        return std::nullopt;
    return value;
}

} // namespace

CExpSizeDialog::CExpSizeDialog(uint32_t dialogId, int maximum, QWidget* parent)
    : CDialog(dialogId, parent)
    , m_nMaximum(maximum)
    , m_ui(std::make_unique<Ui::ExpSizeDialog>())
{
    m_ui->setupUi(this);
    for (QWidget* text : std::initializer_list<QWidget*>{m_ui->widthLabel, m_ui->heightLabel})
        text->setObjectName(ObjectNameOf(0xFFFF));
    // The pixel dialog relabels the two size fields; the millimetre dialog keeps the form's text.
    if (dialogId == IDD_PIXELS) {
        m_ui->widthLabel->setText(tr("&Width/Pixels:"));
        m_ui->heightLabel->setText(tr("Height/Pixels:"));
    }
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CExpSizeDialog::~CExpSizeDialog() = default;

bool CExpSizeDialog::readSize(uint32_t controlId, int& value)
{
    auto* edit = Item<QLineEdit>(controlId);
    const std::optional<qlonglong> number = expSizeNumber(edit->text());
    uint32_t message = 0;
    QStringList insertions;
    // The checks run in this order: no number, below kMinimum, above the maximum. E.g. with a
    // maximum of 320, "5" gives message 1016 with 10 inserted, and "400" gives 1014 with 320
    // inserted.
    if (!number) {
        message = kInvalidNumber;
    } else if (*number < kMinimum) {
        message = kNumberTooSmall;
        insertions << QString::number(kMinimum);
    } else if (*number > m_nMaximum) {
        message = kNumberTooBig;
        insertions << QString::number(m_nMaximum);
    }
    if (message != 0) {
        QApplication::beep();
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, insertions);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // After the range checks the value lies between kMinimum and m_nMaximum, so narrowing it to
    // int keeps it whole.
    value = int(*number);
    return true;
}

bool CExpSizeDialog::DoDataExchange(bool save)
{
    if (!save) {
        m_ui->id100->setText(QString::number(uint32_t(m_nWidth)));
        m_ui->id101->setText(QString::number(uint32_t(m_nHeight)));
        return true;
    }
    int width = 0, height = 0;
    // Width is read first, and a bad width stops before height is checked, so only one message
    // appears. Both members change only when both fields pass.
    if (!readSize(100, width) || !readSize(101, height))
        return false;
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

bool EditExportFormatSettings(CExportFormat& format, QWidget* parent)
{
    const uint32_t id = format.GetSettingsDialogId();
    // A format without a size dialog (id 0) returns false at once.
    if (id == 0)
        return false;
    CExpSizeDialog dialog(id, format.GetSettingsMaximum(), parent);
    dialog.m_nWidth = format.m_nWidth;
    dialog.m_nHeight = format.m_nHeight;
    // Cancel leaves the format's sizes as they were.
    if (dialog.DoModal() != IDOK)
        return false;
    format.m_nWidth = dialog.m_nWidth;
    format.m_nHeight = dialog.m_nHeight;
    return true;
}
