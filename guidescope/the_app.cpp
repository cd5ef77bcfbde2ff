/*
 * Starts Guidescope and serves command lines that other Guidescope processes hand over.
 * InitInstance checks everything that could leave the window empty before the shared start-up
 * runs. Each failure is reported through refuse, with a text built by openFailureText for a
 * package that does not open. After the frame exists, the whole command line goes to the frame's
 * ProcessCommandLine, the same path that OnHandOver uses for decoded messages from other
 * processes. TheHelpPackage is defined here as a function-local static shared by the frame, the
 * panes and the view.
 */
#include "guidescope/the_app.h"

#include "framework/core/lang_resource_manager.h"
#include "framework/widgets/single_instance.h"
#include "guidescope/core/hand_over.h"
#include "guidescope/core/my_command_line.h"
#include "guidescope/help_package_instance.h"
#include "guidescope/help_view.h"
#include "guidescope/main_frame.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box.h"
#include "platform/winapi/crt_number.h"

#include <QLoggingCategory>

// The category is defined in main_frame.cpp and only declared here.
Q_DECLARE_LOGGING_CATEGORY(lcGuidescope)

namespace {

constexpr uint32_t IDS_NO_PACKAGE = 320;
constexpr uint32_t IDS_PACKAGE_NOT_OPENED = 321;
constexpr uint32_t IDS_PACKAGE_LINE = 322;
constexpr uint32_t IDS_PACKAGE_NO_BOOK = 323;
constexpr uint32_t IDS_PACKAGE_NO_TOPIC = 324;
constexpr uint32_t IDS_PACKAGE_NO_CONTEXT = 325;
constexpr uint32_t IDS_BAD_SWITCH = 326;

// Why the package did not open, for the person.
QString openFailureText(const CHelpPackage& package, const QString& path, const QString& language)
{
    // For a missing book the language reported is the "lang" text, or, when that is empty, the
    // package's thread language as a number.
    if (package.GetOpenFailure() == CHelpPackage::OpenFailure::NoBook) {
        const QString asked = language.isEmpty() ? QString::number(package.GetThreadLanguage()) : language;
        return LoadResourceString(IDS_PACKAGE_NO_BOOK, QStringLiteral("The help package\n\n%1\n\nholds no book in the "
                                                                       "language %2 nor in English."))
            .arg(path, asked);
    }
    const XmlParseError& error = package.GetLoadError();
    QString reason = error.reason;
    if (error.line > 0)
        reason = LoadResourceString(IDS_PACKAGE_LINE, QStringLiteral("Line %1: %2")).arg(QString::number(error.line), reason);
    return LoadResourceString(IDS_PACKAGE_NOT_OPENED, QStringLiteral("The help package\n\n%1\n\ncannot be opened: %2"))
        .arg(path, reason);
}

} // namespace

CHelpPackage& TheHelpPackage()
{
    // Built on the first call and kept for the process's life; C++ makes this first construction
    // thread-safe.
    static CHelpPackage package;
    return package;
}

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Guidescope"))
{
}

CTheApp::~CTheApp() = default;

CMainFrame* CTheApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}

bool CTheApp::InitInstance()
{
    auto instance = std::make_unique<CSingleInstance>(HandOver::InstanceName());
    instance->SetMessageTag(HandOver::kTag);
    instance->SetMaxMessage(HandOver::kMaxMessage);

    // Installed before the parse below, so Guidescope's switches are known to it.
    CCommandLineParser::SetDefaultSwitchTable(CMyCommandLine::GuidescopeSwitchTable());
    // A start that shows nothing says why and ends with a code that is not
    // 0; only "exit" and a hand-over end quietly, as they are meant to.
    const auto refuse = [this](const QString& text) {
        if (!text.isEmpty())
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        SetExitCode(1);
        return false;
    };
    CMyCommandLine commandLine;
    const bool parsed = commandLine.Parse(GetArguments());
    // What the start says before the shared start-up runs is said in the
    // language the caller asked for.
    if (const int32_t language = WinApi::wtoi(commandLine.Language()); language > 0 && language <= 0xFFFF)
        GetLangResourceManager().SetLanguage(uint16_t(language));
    if (!parsed) {
        // A response file that cannot be read was told already.
        if (commandLine.m_badSwitch.isEmpty())
            return refuse(QString());
        return refuse(LoadResourceString(IDS_BAD_SWITCH, QStringLiteral("Guidescope cannot read its command line: the "
                                                                         "switch %1 is unknown or lacks its value."))
                          .arg(commandLine.m_badSwitch));
    }
    // The same rebuilt line is handed over to another process or carried out by this one's frame,
    // so both take one path.
    const QString wholeLine = HandOver::CommandLine(GetArguments());

    // Only processes started with "pid" share one window; the first of
    // them holds the lock for its life.
    if (commandLine.m_processId != 0 && !instance->TakeLock()) {
        if (!wholeLine.isEmpty()) {
            CSingleInstance::SendBounds bounds;
            bounds.tag = HandOver::kTag;
            CSingleInstance::Send(HandOver::InstanceName(), HandOver::Encode(wholeLine), bounds);
        }
        return false;
    }
    // Reached only by a process that runs its own window; "exit" then ends it quietly.
    if (commandLine.m_exit)
        return false;

    CHelpPackage& package = TheHelpPackage();
    if (commandLine.m_strFileName.isEmpty())
        return refuse(LoadResourceString(IDS_NO_PACKAGE,
                                         QStringLiteral("Guidescope was started without a help package to show.")));
    // The package is opened before the shared start-up, so a bad package is reported before any
    // window exists.
    if (!package.Open(commandLine.m_strFileName, commandLine.Language()))
        return refuse(openFailureText(package, commandLine.m_strFileName, commandLine.Language()));
    XmlNode topic;
    bool lookedUp = false;
    if (!commandLine.m_topic.isEmpty()) {
        QString name;
        QString suffix;
        commandLine.SplitTopic(name, suffix);
        topic = package.FindTopicByFile(name);
        lookedUp = true;
    } else if (!commandLine.m_context.isEmpty()) {
        topic = package.FindContextTopic(commandLine.m_context);
        lookedUp = true;
    }
    // Only a lookup that was asked for can fail here; a start without topic or context shows the
    // first contents entry later.
    if (lookedUp && topic.isNull()) {
        package.Close();
        if (!commandLine.m_topic.isEmpty())
            return refuse(LoadResourceString(IDS_PACKAGE_NO_TOPIC,
                                             QStringLiteral("The help package\n\n%1\n\nhas no topic \"%2\"."))
                              .arg(commandLine.m_strFileName, commandLine.m_topic));
        return refuse(LoadResourceString(IDS_PACKAGE_NO_CONTEXT,
                                         QStringLiteral("The help package\n\n%1\n\nhas no topic for the context %2."))
                          .arg(commandLine.m_strFileName, commandLine.m_context));
    }

    // This message is a fixed text, not a resource string, unlike the other failures.
    if (!CWinAppEx::InitInstance()) {
        AfxMessageBox(QStringLiteral("InitInstance failed."));
        SetExitCode(1);
        return false;
    }

    // From now on the book for a request without language is the one of
    // the interface language.
    package.SetThreadLanguage(GetLangResourceManager().GetLanguage());

    // The factories make the document, the frame and the help view, with the frame as the view's
    // owner.
    AddDocTemplate(std::make_unique<CSingleDocTemplate>([] { return std::make_unique<CDocument>(); },
                                                       [] { return new CMainFrame; },
                                                       [](CFrameWnd* owner) { return new CHelpView(owner); }));
    if (!OpenDocumentFile({}))
        return false;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    // The frame opens the package again from the whole line and fills the trees; its result is not
    // checked, since the same line already passed the checks above.
    frame->ProcessCommandLine(wholeLine);
    frame->show();

    // Only the lock holder listens; every message counts as handled, including ones OnHandOver
    // drops.
    if (instance->HoldsLock()) {
        instance->SetWindow(frame);
        instance->SetHandler([this](const QByteArray& message) {
            OnHandOver(message);
            return true;
        });
        instance->Listen();
    }
    // The instance object is kept for the life of the application object.
    m_instance = std::move(instance);
    return true;
}

void CTheApp::OnHandOver(const QByteArray& message)
{
    // Decode yields nothing for a message that is not an encoded command line; such messages are
    // only logged.
    const std::optional<QString> line = HandOver::Decode(message);
    CMainFrame* frame = GetMainFrame();
    if (!line || !frame) {
        qCInfo(lcGuidescope) << "dropped a hand-over that is no command line";
        return;
    }
    // The window comes to the front before the line is processed, so an exit request can still
    // close it afterwards.
    CSingleInstance::BringToFront(frame);
    frame->ProcessCommandLine(*line);
    qCInfo(lcGuidescope).noquote() << "handled" << *line;
}
