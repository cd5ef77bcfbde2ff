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
// How many served pages are kept for the views that show them.
constexpr qsizetype kServedPagesKept = 32;

QString randomHost()
{
    const quint64 a = QRandomGenerator::system()->generate64();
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
    return sharedRoot(Kind::Folder, RealPathLocation(folder), m_folderHosts);
}

QUrl PageRoots::addResources(const QString& type)
{
    return sharedRoot(Kind::Resources, type, m_resourceHosts);
}

QUrl PageRoots::addMemoryRoot()
{
    QMutexLocker lock(&m_mutex);
    return addRoot(Kind::Memory, QString());
}

std::optional<QString> PageRoots::safeRelativePath(const QUrl& url)
{
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toUtf8();
    if (encoded.size() > kMaxPathLength)
        return std::nullopt;
    QStringList steps;
    for (const QByteArray& raw : encoded.split('/')) {
        if (raw.isEmpty())
            continue;
        const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
        const QString step = QString::fromUtf8(decoded);
        if (step == u"." || step == u".." || step.contains(QChar(0xFFFD)))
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
    return host + u'/' + relative.toLower();
}

bool PageRoots::setOverride(const QUrl& url, const QByteArray& bytes, const QByteArray& mimeType)
{
    const std::optional<QString> relative = safeRelativePath(url);
    QMutexLocker lock(&m_mutex);
    if (!relative || url.scheme() != scheme() || !m_roots.contains(url.host()))
        return false;
    m_overrides.insert(overrideKey(url.host(), *relative), {bytes, mimeType});
    return true;
}

void PageRoots::removeOverride(const QUrl& url)
{
    if (const std::optional<QString> relative = safeRelativePath(url)) {
        QMutexLocker lock(&m_mutex);
        m_overrides.remove(overrideKey(url.host(), *relative));
    }
}

bool PageRoots::isRootUrl(const QUrl& url) const
{
    QMutexLocker lock(&m_mutex);
    return url.scheme() == scheme() && m_roots.contains(url.host());
}

PageReply PageRoots::resolve(const QUrl& url) const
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
        if (const auto o = m_overrides.constFind(overrideKey(url.host(), *relative)); o != m_overrides.constEnd()) {
            reply.ok = true;
            reply.bytes = o->first;
            reply.mimeType = o->second;
            return reply;
        }
    }
    switch (root.kind) {
    case Kind::Memory:
        reply.error = QStringLiteral("Not found");
        return reply;
    case Kind::Resources: {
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
    const QString path = ResolvePathIgnoringCase(root.location + u'/' + *relative);
    const QFileInfo info(path);
    if (!IsPathInsideFolder(path, root.location) || !info.isFile()) {
        reply.error = QStringLiteral("Not found");
        return reply;
    }
    QFile file(path);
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
    const QString real = RealPathLocation(path);
    QString bestFolder;
    QString bestHost;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_folderHosts.constBegin(); it != m_folderHosts.constEnd(); ++it) {
            if (real.startsWith(it.key() + u'/') && it.key().size() > bestFolder.size()) {
                bestFolder = it.key();
                bestHost = it.value();
            }
        }
    }
    if (bestHost.isEmpty()) {
        if (!mayAddRoot)
            return {};
        bestFolder = QFileInfo(real).absolutePath();
        bestHost = addFolder(bestFolder).host();
    }
    QUrl url;
    url.setScheme(scheme());
    url.setHost(bestHost);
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
    return relative->isEmpty() ? it->location : it->location + u'/' + *relative;
}

std::optional<QByteArray> PageRoots::servedPage(const QUrl& url) const
{
    const QUrl key = url.adjusted(QUrl::RemoveFragment);
    QMutexLocker lock(&m_mutex);
    for (qsizetype i = m_served.size() - 1; i >= 0; --i) {
        if (m_served.at(i).first == key)
            return m_served.at(i).second;
    }
    return std::nullopt;
}

void PageRoots::rememberServedPage(const QUrl& url, const QByteArray& bytes)
{
    const QUrl key = url.adjusted(QUrl::RemoveFragment);
    QMutexLocker lock(&m_mutex);
    m_served.removeIf([&](const auto& entry) { return entry.first == key; });
    m_served.append({key, bytes});
    while (m_served.size() > kServedPagesKept)
        m_served.removeFirst();
}

QByteArray PageMimeType(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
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
