#pragma once

// Message boxes and modal dialogs go through one process-wide presenter:
// programs show QMessageBox and real dialogs, tests install a recorder that
// answers for the user (message_box_recorder.h).

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;
class CDialog;
class QPrinter;
class QPrintPreviewDialog;

// Button and icon flags and the answers, with the Windows numbers.
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr uint32_t MB_TYPEMASK = 0xF;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_ICONMASK = 0xF0;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr uint32_t MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest
{
    QString title;
    QString text;
    uint32_t flags = MB_OK;
    uint32_t stringId = 0; // the message's string identifier, 0 for a plain text
};

struct TextPromptRequest
{
    QString title;
    QString text;         // the question
    QString defaultText;  // proposed answer
};

struct FileNameRequest
{
    bool open = true;        // open or save dialog
    QString title;
    QString fileName;        // proposed name, with or without a folder
    QString filter;          // Qt filter: "Databases (*.qadb);;All files (*)"
    QString defaultSuffix;   // without dot
    // The folder the dialog shows when the proposed name has none. Left
    // empty, the innermost FileDialogFolderScope's folder (if any) is used.
    QString startFolder;
    int filterIndex = 0;       // the filter shown first, counted from 0
    bool multiple = false;     // open dialogs: several existing files
    bool resolveLinks = true;  // false: a chosen symbolic link stays a link
};

struct FileNameAnswer
{
    QStringList files;       // absolute paths, one unless several were asked for
    int filterIndex = 0;     // the filter in use when the person confirmed
};

struct FolderRequest;
struct ColorRequest;
struct FontRequest;
class QColor;
class QFont;

class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    // Shows the message and returns the button pressed (IDOK, IDYES, ...).
    virtual int ShowMessage(QWidget* parent, const MessageBoxRequest& request) = 0;
    // Runs the dialog modally and returns its result (IDOK, IDCANCEL, ...).
    virtual int RunDialog(CDialog& dialog) = 0;
    // Asks for a file name; false when the user cancelled. Both go through
    // ShowFileDialog, with the start folder of an open FileDialogFolderScope.
    bool AskFileName(QWidget* parent, const FileNameRequest& request, QString& fileName);
    bool AskFileNames(QWidget* parent, const FileNameRequest& request, FileNameAnswer& answer);
    // The folder dialog (folder_dialog.h), the colour dialog (color_dialog.h)
    // and the font dialog (font_dialog.h); false when the user cancelled.
    virtual bool AskFolder(QWidget* parent, const FolderRequest& request, QString& folder);
    virtual bool AskColor(QWidget* parent, const ColorRequest& request, QColor& color);
    virtual bool AskFont(QWidget* parent, const FontRequest& request, QFont& font);
    // Asks for a line of text; false when the user cancelled. The defaults
    // of these three show Qt's dialogs (message_box_print.cpp).
    virtual bool AskText(QWidget* parent, const TextPromptRequest& request, QString& text);
    // The print dialog over the printer; false when the user cancelled.
    virtual bool RunPrintDialog(QWidget* parent, QPrinter& printer);
    // The page setup dialog over the printer; false when the user cancelled.
    virtual bool RunPageSetupDialog(QWidget* parent, QPrinter& printer);
    // Shows the print preview until the user closes it.
    virtual void RunPrintPreview(QPrintPreviewDialog& dialog);

    // The presenter in use; never null. Until one is installed, QMessageBox
    // and real dialogs.
    static MessageBoxPresenter& current();
    // Installs a presenter (nullptr restores the default) and returns the one
    // installed before (null for the default); the caller keeps ownership.
    static MessageBoxPresenter* setCurrent(MessageBoxPresenter* presenter);

protected:
    // Shows the file dialog for a request whose start folder is settled;
    // fills the answer and returns true when the user confirmed.
    virtual bool ShowFileDialog(QWidget* parent, const FileNameRequest& request, FileNameAnswer& answer) = 0;
};

class QMessageBoxPresenter : public MessageBoxPresenter
{
public:
    int ShowMessage(QWidget* parent, const MessageBoxRequest& request) override;
    int RunDialog(CDialog& dialog) override;

protected:
    bool ShowFileDialog(QWidget* parent, const FileNameRequest& request, FileNameAnswer& answer) override;
};

// While it lives, file dialogs opened through the presenter without a start
// folder of their own start in this folder (an empty folder changes
// nothing); it also notes the folder of the last file chosen meanwhile.
// Scopes nest; the innermost one counts. Main thread only.
class FileDialogFolderScope
{
public:
    explicit FileDialogFolderScope(const QString& folder);
    ~FileDialogFolderScope();
    FileDialogFolderScope(const FileDialogFolderScope&) = delete;
    FileDialogFolderScope& operator=(const FileDialogFolderScope&) = delete;

    const QString& folder() const { return m_folder; }
    // The folder of the last file chosen while this scope was the innermost
    // one; empty when none was chosen.
    const QString& chosenFolder() const { return m_chosenFolder; }

    static FileDialogFolderScope* innermost();

private:
    friend class MessageBoxPresenter;
    QString m_folder;
    QString m_chosenFolder;
    FileDialogFolderScope* m_outer;
};

// Shows the request through the current presenter over the main window,
// with the application's title when the request has none.
int ShowMessageBox(MessageBoxRequest request);
// The string of the identifier from the resources, or the fallback when no
// bundle holds it.
QString LoadResourceString(uint32_t id, const QString& fallback = {});
// Shows a text with the application's title; returns the button pressed.
int AfxMessageBox(const QString& text, uint32_t flags = MB_OK);
// Shows the string of the identifier with "%1", "%2", ... replaced by the insertions.
int AfxMessageBox(uint32_t stringId, uint32_t flags = MB_OK, const QStringList& insertions = {});
// "%1".."%9" in the text replaced by the insertions, in one pass, so an
// insertion that itself holds "%2" stays as it is.
QString FormatMessageText(const QString& text, const QStringList& insertions);
