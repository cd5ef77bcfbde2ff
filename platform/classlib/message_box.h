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
    QString fileName;        // proposed name
    QString filter;          // Qt filter: "Databases (*.qadb);;All files (*)"
    QString defaultSuffix;   // without dot
};

class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    // Shows the message and returns the button pressed (IDOK, IDYES, ...).
    virtual int ShowMessage(QWidget* parent, const MessageBoxRequest& request) = 0;
    // Runs the dialog modally and returns its result (IDOK, IDCANCEL, ...).
    virtual int RunDialog(CDialog& dialog) = 0;
    // Asks for a file name; false when the user cancelled.
    virtual bool AskFileName(QWidget* parent, const FileNameRequest& request, QString& fileName) = 0;
    // Asks for a line of text; false when the user cancelled. The defaults
    // of these three show Qt's dialogs (message_box_print.cpp).
    virtual bool AskText(QWidget* parent, const TextPromptRequest& request, QString& text);
    // The print dialog over the printer; false when the user cancelled.
    virtual bool RunPrintDialog(QWidget* parent, QPrinter& printer);
    // Shows the print preview until the user closes it.
    virtual void RunPrintPreview(QPrintPreviewDialog& dialog);

    // The presenter in use; never null. Until one is installed, QMessageBox
    // and real dialogs.
    static MessageBoxPresenter& current();
    // Installs a presenter (nullptr restores the default) and returns the one
    // installed before (null for the default); the caller keeps ownership.
    static MessageBoxPresenter* setCurrent(MessageBoxPresenter* presenter);
};

class QMessageBoxPresenter : public MessageBoxPresenter
{
public:
    int ShowMessage(QWidget* parent, const MessageBoxRequest& request) override;
    int RunDialog(CDialog& dialog) override;
    bool AskFileName(QWidget* parent, const FileNameRequest& request, QString& fileName) override;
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
