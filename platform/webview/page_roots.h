#pragma once

// The roots the internal page scheme serves from. Every root is its own
// origin ("<scheme>://<random host>/"): a disk folder, a folder of the
// resource bundle (custom resources of one type) or a private root that holds
// only texts given in memory. A text in memory belongs to one view (a
// "viewer", numbered by newViewer): it may stand at a path inside any root,
// wins over what is there for that view alone, and every other view (and
// every request that names no view) gets what the root holds.
//
// Nothing outside a root is ever served: the path of a request is split into
// steps before decoding, and a step that decodes to "..", ".", a separator,
// a NUL or a control character, a path longer than the limit, or a file
// whose real location (links followed) leaves the folder is refused. Hidden
// files and files in hidden folders (a step that starts with ".") are never
// served, whatever the root. A step missing in exact case is looked up
// without regard to case.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

struct PageReply
{
    bool ok = false;
    QByteArray bytes;
    QByteArray mimeType;
    QString localPath; // the file served, for disk roots
    QString error;     // why nothing was served
};

class PageRoots
{
public:
    // The scheme's name; registered before the application object exists
    // (web_startup.h).
    static QString scheme();
    // The one table of the process.
    static PageRoots& instance();

    enum class Kind { Folder, Resources, Memory };

    // A root for a disk folder; the same folder (at its real location) keeps
    // its host. Returns the root's address ("<scheme>://<host>/").
    QUrl addFolder(const QString& folder);
    // A root over the custom resources of one type ("23", "HTML").
    QUrl addResources(const QString& type);
    // A new private root that serves only overrides.
    QUrl addMemoryRoot();

    // A view's number, never 0 (0 stands for no view).
    using Viewer = quint64;
    static Viewer newViewer();
    // The one text the view is given at the address (which must lie inside a
    // root) instead of what the root holds there; it replaces the view's
    // text before. False outside the roots.
    bool setViewText(Viewer viewer, const QUrl& url, const QByteArray& bytes, const QByteArray& mimeType);
    // The address of the view's text; empty when it has none.
    QUrl viewTextUrl(Viewer viewer) const;
    void clearViewText(Viewer viewer);
    // Ends the view's text and forgets the pages served to it.
    void releaseViewer(Viewer viewer);
    // Further texts of a view beside its one view text, one per address
    // (inside a root), each replacing the view's last at that address: what
    // a page loads from there besides the page itself (a style sheet being
    // edited). False outside the roots. They end with removeOverride or
    // releaseViewer.
    bool setOverride(Viewer viewer, const QUrl& url, const QByteArray& bytes, const QByteArray& mimeType);
    // Ends the texts (view texts and overrides) of any view at the address.
    void removeOverride(const QUrl& url);

    // What a request for the address gets, from the view (0: no view).
    PageReply resolve(const QUrl& url, Viewer viewer = 0) const;

    // Whether the address belongs to one of the roots.
    bool isRootUrl(const QUrl& url) const;
    // The address under which a local file is served: inside the deepest
    // folder root that holds it (not hidden below it), else (when allowed)
    // under a new root for its folder unless a step of its path is hidden;
    // empty when it is not served.
    QUrl urlOfLocalFile(const QString& path, bool mayAddRoot);
    // The local file an address of a folder root stands for; empty for other
    // roots and addresses.
    QString localPathOf(const QUrl& url) const;

    // The bytes last served to the view for an HTML page at the address (the
    // text the engine parsed). Every view keeps the pages of what it shows:
    // beginServedPages marks the start of a new top-level page, and
    // keepServedPages (once it has loaded) forgets what was served before
    // that, but the address shown.
    std::optional<QByteArray> servedPage(Viewer viewer, const QUrl& url) const;
    void rememberServedPage(Viewer viewer, const QUrl& url, const QByteArray& bytes);
    void beginServedPages(Viewer viewer);
    void keepServedPages(Viewer viewer, const QUrl& shown);

    // Longest request path (in characters, encoded) that is considered.
    static constexpr qsizetype kMaxPathLength = 4096;

private:
    struct Root
    {
        Kind kind = Kind::Memory;
        QString location; // folder (real location) or resource type
    };
    QUrl addRoot(Kind kind, const QString& location);
    // The root of a folder or resource type, made on first use.
    QUrl sharedRoot(Kind kind, const QString& location, QHash<QString, QString>& hosts);
    // The request path as clean steps joined with "/"; nullopt when unsafe.
    static std::optional<QString> safeRelativePath(const QUrl& url);
    static QString overrideKey(const QString& host, const QString& relative);

    struct ViewText
    {
        QUrl url;
        QString key; // overrideKey of the address
        QByteArray bytes;
        QByteArray mimeType;
    };
    struct Served
    {
        QByteArray bytes;
        quint64 generation = 0;
    };
    struct ViewPages
    {
        quint64 generation = 0;
        QHash<QUrl, Served> pages; // by address without fragment
    };

    mutable QMutex m_mutex;
    QHash<QString, Root> m_roots;          // by host
    QHash<QString, QString> m_folderHosts; // real folder -> host
    QHash<QString, QString> m_resourceHosts;
    QHash<Viewer, ViewText> m_viewTexts;
    QHash<Viewer, QHash<QString, ViewText>> m_overrides; // by overrideKey
    QHash<Viewer, ViewPages> m_served;
};

// The content type of a file name by its suffix ("text/html" for pages).
QByteArray PageMimeType(const QString& fileName);
