#include "platform/webview/web_startup.h"

#include "platform/classlib/pre_application.h"

#include <QCoreApplication>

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
    // The engine, loaded later, shares its OpenGL contexts with the
    // application's, which exist from the application object on.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Linked into every program that shows pages (html_engine.cpp refers to it).
const PreApplicationHook g_webViewHook(&PrepareBeforeApplication);

} // namespace WebView
