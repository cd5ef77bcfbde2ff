#include "platform/webview/web_startup.h"

#include "platform/classlib/pre_application.h"
#include "platform/webview/page_roots.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

namespace WebView {

namespace {
bool g_prepared = false;
}

const QStringList& ProgramSchemes()
{
    static const QStringList schemes{QStringLiteral("kv-vi"), QStringLiteral("kv-exec"), QStringLiteral("kv-hlp"),
                                     QStringLiteral("app")};
    return schemes;
}

bool WasPreparedBeforeApplication()
{
    return g_prepared;
}

void PrepareBeforeApplication()
{
    if (g_prepared || QCoreApplication::instance())
        return;
    g_prepared = true;
    QWebEngineUrlScheme scheme(PageRoots::scheme().toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure and CORS-enabled, but without access to local files: a page
    // reads its own root and nothing else.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    for (const QString& name : ProgramSchemes()) {
        QWebEngineUrlScheme program(name.toLatin1());
        program.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(program);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Linked into every program that shows pages (html_view.cpp refers to it).
const PreApplicationHook g_webViewHook(&PrepareBeforeApplication);

} // namespace WebView
