#include "platform/classlib/message_box.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/help_context.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/message_text.h"
#include "platform/resources/resource_lookup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

MessageBoxPresenter* g_presenter = nullptr;

QMessageBoxPresenter& defaultPresenter()
{
    static QMessageBoxPresenter presenter;
    return presenter;
}

QMessageBox::Icon iconOf(uint32_t flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

MessageBoxPresenter& MessageBoxPresenter::current()
{
    return g_presenter ? *g_presenter : defaultPresenter();
}

MessageBoxPresenter* MessageBoxPresenter::setCurrent(MessageBoxPresenter* presenter)
{
    return std::exchange(g_presenter, presenter);
}

int QMessageBoxPresenter::ShowMessage(QWidget* parent, const MessageBoxRequest& request)
{
    QMessageBox box(iconOf(request.flags), request.title, request.text, QMessageBox::NoButton, parent);
    struct Button { QMessageBox::StandardButton button; int answer; };
    QList<Button> buttons;
    switch (request.flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const Button& b : buttons)
        box.addButton(b.button);
    const int defaultIndex = (request.flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].button);
    if (request.flags & MB_TASKMODAL)
        box.setWindowModality(Qt::ApplicationModal);
    if (request.stringId != 0) {
        // F1 asks for help on the message itself.
        auto* help = new QAction(&box);
        help->setShortcut(QKeySequence(Qt::Key_F1));
        QObject::connect(help, &QAction::triggered, &box, [&box, id = request.stringId] {
            AfxHtmlHelp(&box, HID_BASE_PROMPT + id, HELP_COMMAND_CONTEXT);
        });
        box.addAction(help);
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Button& b : buttons) {
        if (b.button == pressed)
            return b.answer;
    }
    // Closed with Escape or the window's close button.
    const bool hasCancel = std::any_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.answer == IDCANCEL; });
    return hasCancel ? IDCANCEL : buttons.first().answer;
}

int QMessageBoxPresenter::RunDialog(CDialog& dialog)
{
    return dialog.RunModalLoop();
}

bool QMessageBoxPresenter::ShowFileDialog(QWidget* parent, const FileNameRequest& request, FileNameAnswer& answer)
{
    QString initial = request.fileName;
    if (!request.startFolder.isEmpty() && QFileInfo(request.fileName).isRelative())
        initial = request.fileName.isEmpty() ? request.startFolder : QDir(request.startFolder).filePath(request.fileName);
    QFileDialog dialog(parent, request.title, initial, request.filter);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (!request.open)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.resolveLinks)
        dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    const QStringList filters = dialog.nameFilters();
    if (request.filterIndex > 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    answer.files = dialog.selectedFiles();
    answer.filterIndex = std::max<int>(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return true;
}

bool MessageBoxPresenter::AskFileNames(QWidget* parent, const FileNameRequest& request, FileNameAnswer& answer)
{
    FileDialogFolderScope* scope = FileDialogFolderScope::innermost();
    FileNameRequest settled = request;
    if (settled.startFolder.isEmpty() && scope)
        settled.startFolder = scope->folder();
    if (!settled.open)
        settled.multiple = false;
    FileNameAnswer chosen;
    chosen.filterIndex = settled.filterIndex;
    if (!ShowFileDialog(parent, settled, chosen) || chosen.files.isEmpty())
        return false;
    if (!settled.multiple && chosen.files.size() > 1)
        chosen.files.resize(1);
    if (scope)
        scope->m_chosenFolder = QFileInfo(chosen.files.constFirst()).absolutePath();
    answer = chosen;
    return true;
}

bool MessageBoxPresenter::AskFileName(QWidget* parent, const FileNameRequest& request, QString& fileName)
{
    FileNameAnswer answer;
    if (!AskFileNames(parent, request, answer))
        return false;
    fileName = answer.files.constFirst();
    return true;
}

namespace {
FileDialogFolderScope* g_innermostScope = nullptr;
}

FileDialogFolderScope::FileDialogFolderScope(const QString& folder)
    : m_folder(folder)
    , m_outer(std::exchange(g_innermostScope, this))
{
}

FileDialogFolderScope::~FileDialogFolderScope()
{
    // Scopes end in the reverse order of their start; one ended out of order
    // unlinks itself wherever it sits.
    FileDialogFolderScope** link = &g_innermostScope;
    while (*link && *link != this)
        link = &(*link)->m_outer;
    if (*link)
        *link = m_outer;
}

FileDialogFolderScope* FileDialogFolderScope::innermost()
{
    return g_innermostScope;
}

QString FormatMessageText(const QString& text, const QStringList& insertions)
{
    return Resources::FillInsertions(text, insertions);
}

int ShowMessageBox(MessageBoxRequest request)
{
    CWinApp* app = AfxGetApp();
    if (request.title.isEmpty())
        request.title = app ? app->GetTitle() : QApplication::applicationName();
    return MessageBoxPresenter::current().ShowMessage(app ? app->GetMainWnd() : nullptr, request);
}

QString LoadResourceString(uint32_t id, const QString& fallback)
{
    const QString text = Resources::ResourceLookup::current().text(id);
    return text.isEmpty() ? fallback : text;
}

int AfxMessageBox(const QString& text, uint32_t flags)
{
    MessageBoxRequest request;
    request.text = text;
    request.flags = flags;
    return ShowMessageBox(request);
}

int AfxMessageBox(uint32_t stringId, uint32_t flags, const QStringList& insertions)
{
    MessageBoxRequest request;
    request.text = FormatMessageText(LoadResourceString(stringId), insertions);
    request.flags = flags;
    request.stringId = stringId;
    return ShowMessageBox(request);
}
