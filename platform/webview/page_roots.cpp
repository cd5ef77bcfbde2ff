/*
 * Serves pages from roots reached at random hosts of the tsypage scheme: a folder on disk, a
 * resource type, or a memory root with no content of its own. resolve() cleans the address's path
 * into a relative one, then answers from the viewer's view text, then from its overrides, then
 * from the root itself. Each viewer also keeps the bytes of pages it was served, grouped by
 * generation, so that beginServedPages and keepServedPages can drop those of earlier loads. One
 * mutex guards every map; addRoot expects its callers to hold it.
 */
#include "platform/webview/page_roots.h"

#include "platform/files/path_containment.h"
#include "platform/resources/resource_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace {

// Pages and their files larger than this are not served.
constexpr qint64 kMaxServedBytes = 256 * 1024 * 1024;

// A step starting with a dot is hidden; '.' and '..' count too, so safeRelativePath refuses them
// as well.
bool isHiddenStep(QStringView step)
{
    return step.startsWith(u'.');
}

// Whether a step of the path below the folder is hidden.
bool hasHiddenStep(const QString& path, const QString& folder)
{
    // Only steps after the folder count: for folder /a, /a/.git/x is hidden, while /.a/x is not
    // below the folder and gives false. An empty folder makes every step of an absolute path
    // count.
    if (!path.startsWith(folder + u'/'))
        return false;
    for (const QStringView step : QStringView(path).mid(folder.size() + 1).split(u'/')) {
        if (isHiddenStep(step))
            return true;
    }
    return false;
}

QString randomHost()
{
    const quint64 a = QRandomGenerator::system()->generate64();
    // 64 random bits as 16 zero-padded hex digits after a p, so the host always starts with a
    // letter and has 17 characters.
    return QStringLiteral("p%1").arg(a, 16, 16, QLatin1Char('0'));
}

} // namespace

QString PageRoots::scheme()
{
    return QStringLiteral("tsypage");
}

PageRoots& PageRoots::instance()
{
    static PageRoots roots;
    return roots;
}

QUrl PageRoots::addRoot(Kind kind, const QString& location)
{
    // Retries until the host is unused; both callers hold m_mutex.
    QString host;
    do {
        host = randomHost();
    } while (m_roots.contains(host));
    m_roots.insert(host, Root{kind, location});
    QUrl url;
    url.setScheme(scheme());
    url.setHost(host);
    url.setPath(QStringLiteral("/"));
    return url;
}

QUrl PageRoots::sharedRoot(Kind kind, const QString& location, QHash<QString, QString>& hosts)
{
    // Lookup and insertion happen under one lock, so two threads asking for one location get one
    // host.
    QMutexLocker lock(&m_mutex);
    if (const auto it = hosts.constFind(location); it != hosts.constEnd()) {
        QUrl url;
        url.setScheme(scheme());
        url.setHost(*it);
        url.setPath(QStringLiteral("/"));
        return url;
    }
    const QUrl url = addRoot(kind, location);
    hosts.insert(location, url.host());
    return url;
}

QUrl PageRoots::addFolder(const QString& folder)
{
    // Keyed by the folder's RealPathLocation, so arguments that give the same result share one
    // root.
    return sharedRoot(Kind::Folder, RealPathLocation(folder), m_folderHosts);
}

QUrl PageRoots::addResources(const QString& type)
{
    return sharedRoot(Kind::Resources, type, m_resourceHosts);
}

QUrl PageRoots::addMemoryRoot()
{
    QMutexLocker lock(&m_mutex);
    // Every call makes a new root, which can serve only view texts and overrides.
    return addRoot(Kind::Memory, QString());
}

std::optional<QString> PageRoots::safeRelativePath(const QUrl& url)
{
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toUtf8();
    // The limit counts bytes of the percent-encoded path, before any decoding.
    if (encoded.size() > kMaxPathLength)
        return std::nullopt;
    QStringList steps;
    for (const QByteArray& raw : encoded.split('/')) {
        // Empty steps are dropped: //a///b/ gives a/b, and / gives the empty path.
        if (raw.isEmpty())
            continue;
        // Each step is decoded on its own, so an encoded slash or backslash shows up inside a step
        // and is refused below; bytes that are not UTF-8 decode to U+FFFD and are refused too.
        const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
        const QString step = QString::fromUtf8(decoded);
        if (isHiddenStep(step) || step.contains(QChar(0xFFFD)))
            return std::nullopt;
        for (const QChar c : step) {
            if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
                return std::nullopt;
        }
        steps.append(step);
    }
    return steps.join(u'/');
}

QString PageRoots::overrideKey(const QString& host, const QString& relative)
{
    // The path is lowercased, so override lookups ignore its case.
    return host + u'/' + relative.toLower();
}

PageRoots::Viewer PageRoots::newViewer()
{
    static QAtomicInteger<quint64> next(0);
    // Numbers start at 1; 0 is never handed out, and setViewText, setOverride and
    // rememberServedPage refuse it.
    return ++next;
}

bool PageRoots::setViewText(Viewer viewer, const QUrl& url, const QByteArray& bytes, const QByteArray& mimeType)
{
    const std::optional<QString> relative = safeRelativePath(url);
    QMutexLocker lock(&m_mutex);
    if (!viewer || !relative || url.scheme() != scheme() || !m_roots.contains(url.host()))
        return false;
    // One view text per viewer: a new one replaces the last, whatever its address.
    m_viewTexts.insert(viewer, ViewText{url.adjusted(QUrl::RemoveFragment), overrideKey(url.host(), *relative),
                                        bytes, mimeType});
    return true;
}

bool PageRoots::setOverride(Viewer viewer, const QUrl& url, const QByteArray& bytes, const QByteArray& mimeType)
{
    const std::optional<QString> relative = safeRelativePath(url);
    QMutexLocker lock(&m_mutex);
    if (!viewer || !relative || url.scheme() != scheme() || !m_roots.contains(url.host()))
        return false;
    const QString key = overrideKey(url.host(), *relative);
    // A viewer may hold many overrides, one per host and lowercased path.
    m_overrides[viewer].insert(key, ViewText{url.adjusted(QUrl::RemoveFragment), key, bytes, mimeType});
    return true;
}

QUrl PageRoots::viewTextUrl(Viewer viewer) const
{
    QMutexLocker lock(&m_mutex);
    return m_viewTexts.value(viewer).url;
}

void PageRoots::clearViewText(Viewer viewer)
{
    QMutexLocker lock(&m_mutex);
    m_viewTexts.remove(viewer);
}

void PageRoots::releaseViewer(Viewer viewer)
{
    QMutexLocker lock(&m_mutex);
    m_viewTexts.remove(viewer);
    m_overrides.remove(viewer);
    m_served.remove(viewer);
}

void PageRoots::removeOverride(const QUrl& url)
{
    if (const std::optional<QString> relative = safeRelativePath(url)) {
        const QString key = overrideKey(url.host(), *relative);
        QMutexLocker lock(&m_mutex);
        // The key goes from every viewer: matching view texts, and overrides, erasing a viewer's
        // map once its last override has gone.
        m_viewTexts.removeIf([&](const auto& entry) { return entry.value().key == key; });
        for (auto view = m_overrides.begin(); view != m_overrides.end();)
            view = view->remove(key) && view->isEmpty() ? m_overrides.erase(view) : std::next(view);
    }
}

bool PageRoots::isRootUrl(const QUrl& url) const
{
    QMutexLocker lock(&m_mutex);
    return url.scheme() == scheme() && m_roots.contains(url.host());
}

PageReply PageRoots::resolve(const QUrl& url, Viewer viewer) const
{
    PageReply reply;
    const std::optional<QString> relative = safeRelativePath(url);
    if (!relative) {
        reply.error = QStringLiteral("The address leaves its root");
        return reply;
    }
    Root root;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_roots.constFind(url.host());
        if (url.scheme() != scheme() || it == m_roots.constEnd()) {
            reply.error = QStringLiteral("No such root");
            return reply;
        }
        root = *it;
        // The view text comes before the overrides, and both come before the root's own content;
        // viewer 0 matches neither.
        if (const auto text = m_viewTexts.constFind(viewer);
            viewer && text != m_viewTexts.constEnd() && text->key == overrideKey(url.host(), *relative)) {
            reply.ok = true;
            reply.bytes = text->bytes;
            reply.mimeType = text->mimeType;
            return reply;
        }
        if (const auto view = m_overrides.constFind(viewer); viewer && view != m_overrides.constEnd()) {
            if (const auto text = view->constFind(overrideKey(url.host(), *relative)); text != view->constEnd()) {
                reply.ok = true;
                reply.bytes = text->bytes;
                reply.mimeType = text->mimeType;
                return reply;
            }
        }
    }
    switch (root.kind) {
    case Kind::Memory:
        reply.error = QStringLiteral("Not found");
        return reply;
    case Kind::Resources: {
        // A resource root looks the relative path up under its type; the MIME type comes from the
        // path's name.
        const std::optional<QByteArray> bytes = Resources::ResourceLookup::current().custom(*relative, root.location);
        if (!bytes) {
            reply.error = QStringLiteral("Not found");
            return reply;
        }
        reply.ok = true;
        reply.bytes = *bytes;
        reply.mimeType = PageMimeType(*relative);
        return reply;
    }
    case Kind::Folder:
        break;
    }
    // Once found through ResolvePathIgnoringCase, the file must lie inside the folder, be a
    // regular file, and have no hidden step below the folder in its real path.
    const QString path = ResolvePathIgnoringCase(root.location + u'/' + *relative);
    const QFileInfo info(path);
    // A link inside the folder may lead to a hidden file of it.
    if (!IsPathInsideFolder(path, root.location) || !info.isFile() || hasHiddenStep(RealPathLocation(path), root.location)) {
        reply.error = QStringLiteral("Not found");
        return reply;
    }
    QFile file(path);
    // Files over 256 MiB are refused like files that cannot be opened.
    if (info.size() > kMaxServedBytes || !file.open(QIODevice::ReadOnly)) {
        reply.error = file.errorString();
        return reply;
    }
    reply.bytes = file.readAll();
    reply.ok = true;
    reply.mimeType = PageMimeType(path);
    reply.localPath = path;
    return reply;
}

QUrl PageRoots::urlOfLocalFile(const QString& path, bool mayAddRoot)
{
    // Picks the longest registered folder above the file with no hidden step in between: with
    // roots /a and /a/b, /a/b/c.html becomes path /c.html on the host of /a/b. Without one, and if
    // allowed, the file's own folder becomes a root.
    const QString real = RealPathLocation(path);
    QString bestFolder;
    QString bestHost;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_folderHosts.constBegin(); it != m_folderHosts.constEnd(); ++it) {
            if (real.startsWith(it.key() + u'/') && it.key().size() > bestFolder.size()
                && !hasHiddenStep(real, it.key())) {
                bestFolder = it.key();
                bestHost = it.value();
            }
        }
    }
    if (bestHost.isEmpty()) {
        // No root is made for a hidden file or a file in a hidden folder.
        if (!mayAddRoot || hasHiddenStep(real, QString()))
            return {};
        bestFolder = QFileInfo(real).absolutePath();
        bestHost = addFolder(bestFolder).host();
    }
    QUrl url;
    url.setScheme(scheme());
    url.setHost(bestHost);
    // The folder has no trailing slash, so the path keeps its leading one.
    url.setPath(real.mid(bestFolder.size()));
    return url;
}

QString PageRoots::localPathOf(const QUrl& url) const
{
    const std::optional<QString> relative = safeRelativePath(url);
    QMutexLocker lock(&m_mutex);
    const auto it = m_roots.constFind(url.host());
    if (!relative || url.scheme() != scheme() || it == m_roots.constEnd() || it->kind != Kind::Folder)
        return {};
    // The root's own address maps to the folder itself.
    return relative->isEmpty() ? it->location : it->location + u'/' + *relative;
}

std::optional<QByteArray> PageRoots::servedPage(Viewer viewer, const QUrl& url) const
{
    // Pages are keyed without fragment, so page.html#top finds page.html.
    const QUrl key = url.adjusted(QUrl::RemoveFragment);
    QMutexLocker lock(&m_mutex);
    const auto view = m_served.constFind(viewer);
    if (view == m_served.constEnd())
        return std::nullopt;
    const auto page = view->pages.constFind(key);
    if (page == view->pages.constEnd())
        return std::nullopt;
    return page->bytes;
}

void PageRoots::rememberServedPage(Viewer viewer, const QUrl& url, const QByteArray& bytes)
{
    if (!viewer)
        return;
    QMutexLocker lock(&m_mutex);
    ViewPages& view = m_served[viewer];
    // Stamped with the viewer's current generation; a later page at the same address replaces it.
    view.pages.insert(url.adjusted(QUrl::RemoveFragment), Served{bytes, view.generation});
}

void PageRoots::beginServedPages(Viewer viewer)
{
    QMutexLocker lock(&m_mutex);
    ++m_served[viewer].generation;
}

void PageRoots::keepServedPages(Viewer viewer, const QUrl& shown)
{
    const QUrl key = shown.adjusted(QUrl::RemoveFragment);
    QMutexLocker lock(&m_mutex);
    const auto view = m_served.find(viewer);
    if (view == m_served.end())
        return;
    const quint64 current = view->generation;
    // Keeps the current generation and the shown page: with A and B of generation 1 and C of
    // generation 2, showing A keeps A and C.
    view->pages.removeIf([&](const auto& entry) { return entry.value().generation != current && entry.key() != key; });
}

QByteArray PageMimeType(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // HTML, CSS and script types are fixed by suffix, hta counting as HTML; others come from the
    // MIME database by extension, and octet-stream when it knows none.
    if (suffix == u"htm" || suffix == u"html" || suffix == u"hta")
        return QByteArrayLiteral("text/html");
    if (suffix == u"css")
        return QByteArrayLiteral("text/css");
    if (suffix == u"js")
        return QByteArrayLiteral("text/javascript");
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() ? type.name().toUtf8() : QByteArrayLiteral("application/octet-stream");
}
