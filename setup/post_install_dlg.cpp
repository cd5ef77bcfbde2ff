/*
 * A dialog that shows a rich-text message file above an OK button. The constructor builds the
 * read-only text view and the button. OnInitDialog reads the file through the Rtf reader, limited
 * to kMaxRtfBytes, into the view's document, and labels the button from the string resources.
 */
#include "setup/post_install_dlg.h"

#include "platform/classlib/message_box.h"
#include "setup/core/rtf_reader.h"
#include "setup/setup_ids.h"

#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

CPostInstallDlg::CPostInstallDlg(const QString& messageFile, QWidget* parent)
    : CDialog(SetupIds::IDD_POSTINSTALL, parent)
    , m_messageFile(messageFile)
{
    auto* layout = new QVBoxLayout(this);
    m_text = new QTextEdit(this);
    m_text->setObjectName(ObjectNameOf(SetupIds::IDC_RICHEDIT));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setMinimumSize(440, 260);
    layout->addWidget(m_text, 1);
    auto* ok = new QPushButton(this);
    // Named from id 1 so that OnInitDialog can find it again through Item<QPushButton>(1).
    ok->setObjectName(ObjectNameOf(1));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
}

bool CPostInstallDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    QFile file(m_messageFile);
    // If the file cannot be opened, the text stays empty and the dialog still shows with its OK
    // button.
    if (file.open(QIODevice::ReadOnly))
        Rtf::ReadRtf(file.read(Rtf::kMaxRtfBytes), m_text->document());
    // After loading, the view starts at the top of the text instead of wherever the reader left
    // the cursor.
    m_text->moveCursor(QTextCursor::Start);
    if (auto* ok = Item<QPushButton>(1))
        ok->setText(LoadResourceString(SetupIds::IDS_OK));
    return true;
}
