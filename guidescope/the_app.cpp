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

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGuidescope)

CHelpPackage& TheHelpPackage()
{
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

    CCommandLineParser::SetDefaultSwitchTable(CMyCommandLine::GuidescopeSwitchTable());
    CMyCommandLine commandLine;
    if (!commandLine.Parse(GetArguments()))
        return false;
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
    if (commandLine.m_exit)
        return false;

    CHelpPackage& package = TheHelpPackage();
    if (!package.Open(commandLine.m_strFileName, commandLine.Language()))
        return false;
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
    if (lookedUp && topic.isNull()) {
        package.Close();
        return false;
    }

    if (!CWinAppEx::InitInstance()) {
        AfxMessageBox(QStringLiteral("InitInstance failed."));
        return false;
    }
    // From now on the book for a request without language is the one of
    // the interface language.
    package.SetThreadLanguage(GetLangResourceManager().GetLanguage());

    AddDocTemplate(std::make_unique<CSingleDocTemplate>([] { return std::make_unique<CDocument>(); },
                                                       [] { return new CMainFrame; },
                                                       [](CFrameWnd* owner) { return new CHelpView(owner); }));
    if (!OpenDocumentFile({}))
        return false;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    frame->ProcessCommandLine(wholeLine);
    frame->show();

    if (instance->HoldsLock()) {
        instance->SetWindow(frame);
        instance->SetHandler([this](const QByteArray& message) {
            OnHandOver(message);
            return true;
        });
        instance->Listen();
    }
    m_instance = std::move(instance);
    return true;
}

void CTheApp::OnHandOver(const QByteArray& message)
{
    const std::optional<QString> line = HandOver::Decode(message);
    CMainFrame* frame = GetMainFrame();
    if (!line || !frame) {
        qCInfo(lcGuidescope) << "dropped a hand-over that is no command line";
        return;
    }
    CSingleInstance::BringToFront(frame);
    frame->ProcessCommandLine(*line);
    qCInfo(lcGuidescope).noquote() << "handled" << *line;
}
