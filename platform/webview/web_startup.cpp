#include "platform/webview/web_startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>

// The application's shared context, as Qt's own modules reach it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace WebView {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Drops Qt's note that the attribute belongs before the application object:
// the context it stands for exists now, which is all that the attribute's
// readers (the engine, widgets that compose OpenGL content) look for.
void dropLateAttributeNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void ShareOpenGLContexts()
{
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [context] {
        if (qt_gl_global_share_context() == context)
            qt_gl_set_global_share_context(nullptr);
    });
    g_previousHandler = qInstallMessageHandler(dropLateAttributeNote);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(g_previousHandler);
}

const QStringList& ProgramSchemes()
{
    static const QStringList schemes{QStringLiteral("kv-vi"), QStringLiteral("kv-exec"), QStringLiteral("kv-hlp"),
                                     QStringLiteral("app")};
    return schemes;
}

} // namespace WebView
