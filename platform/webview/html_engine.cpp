/*
 * Finds and loads the web engine library once per process. get() caches the outcome, so a failure
 * is logged and shown to the user only on the first call, and later calls return the same engine
 * or null. Candidates lie beside the program, in the install's lib folder and, for programs inside
 * a build folder, in the build's bin folder. A test override can replace them all.
 */
#include "platform/webview/html_engine.h"

#include "platform/classlib/message_box.h"
#include "platform/webview/web_startup.h"
#include "platform/webview/webview_strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcHtmlEngine, "tessaly.webview.engine")

namespace {

// Holds a value only after setCandidatesForTesting; without one, candidates() computes the paths.
std::optional<QStringList>& candidatesOverride()
{
    static std::optional<QStringList> candidates;
    return candidates;
}

// What get() found: nothing yet, the engine, or null after a failure.
std::optional<HtmlEngine*>& loaded()
{
    static std::optional<HtmlEngine*> engine;
    return engine;
}

} // namespace

QStringList HtmlEngine::candidates()
{
    if (candidatesOverride())
        return *candidatesOverride();
    const QString name = QString::fromLatin1(kHtmlEngineLibraryName);
    const QDir programs(QCoreApplication::applicationDirPath());
    QStringList candidates{programs.filePath(name),
                           QDir::cleanPath(programs.filePath(QStringLiteral("../lib/tessaly/") + name))};
#ifdef TESSALY_BUILD_DIR
    // Tests and tools of a build find the library among the build's
    // programs; nothing installed ever looks into a build folder.
    const QString build = QDir(QStringLiteral(TESSALY_BUILD_DIR)).canonicalPath();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // The trailing '/' keeps a sibling folder with a longer name, such as build2 beside build,
    // from counting as inside the build.
    if (!build.isEmpty() && program.startsWith(build + u'/'))
        candidates.append(QDir(build).filePath(QStringLiteral("bin/") + name));
#endif
    return candidates;
}

void HtmlEngine::setCandidatesForTesting(const QStringList& candidates)
{
    candidatesOverride() = candidates;
    // Clearing the cached outcome makes the next get() load again from the new candidates.
    loaded().reset();
}

HtmlEngine* HtmlEngine::load(const QStringList& candidates, QString* error)
{
    QString reason;
    for (const QString& candidate : candidates) {
        // A missing path leaves reason unchanged, so the error reports the last failure among
        // files that exist.
        if (!QFileInfo(candidate).isFile())
            continue;
        QLibrary library(candidate);
        // Every symbol now: a library that does not fit this program fails
        // here, not in the middle of a page.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            reason = library.errorString();
            continue;
        }
        using EntryPoint = HtmlEngine* (*)();
        const auto entry = reinterpret_cast<EntryPoint>(library.resolve(kHtmlEngineEntryPoint));
        HtmlEngine* engine = entry ? entry() : nullptr;
        if (engine) {
            qCDebug(lcHtmlEngine) << "Web engine loaded from" << candidate;
            return engine;
        }
        // When the entry point is missing or yields null, the library is unloaded and the next
        // candidate is tried.
        reason = library.errorString();
        library.unload();
    }
    if (error) {
        if (reason.isEmpty())
            reason = QStringLiteral("%1 was not found in %2").arg(QString::fromLatin1(kHtmlEngineLibraryName),
                                                                  candidates.join(QStringLiteral(", ")));
        *error = reason;
    }
    return nullptr;
}

HtmlEngine* HtmlEngine::get()
{
    if (loaded())
        return *loaded();
    // Recording null before loading makes a reentrant get() during the load return null instead of
    // loading again.
    loaded() = nullptr;
    WebView::ShareOpenGLContexts();
    QString error;
    HtmlEngine* engine = load(candidates(), &error);
    loaded() = engine;
    if (!engine) {
        qCWarning(lcHtmlEngine).noquote() << "The web engine could not be loaded:" << error;
        MessageBoxRequest request;
        request.text = WebViewString(WebViewText::EngineNotLoaded).arg(error);
        request.flags = MB_OK | MB_ICONEXCLAMATION;
        request.stringId = static_cast<uint32_t>(WebViewText::EngineNotLoaded);
        ShowMessageBox(request);
    }
    return engine;
}
