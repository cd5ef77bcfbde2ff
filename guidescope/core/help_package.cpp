/*
 * Loads a help package's XML document, picks one book from it and indexes that book's topics by
 * file name, both as written and case-folded, and the document's context items by id. Open chooses
 * the book and UseBook builds the folder pattern and the lookup tables, which every later lookup
 * reads. A page path is the pattern with the topic's language put in, followed by the topic name.
 * BookEntries and SelectBook switch books without reloading the file.
 */
#include "guidescope/core/help_package.h"

#include "framework/xml/xml_helpers.h"
#include "platform/winapi/hresult.h"
#include "platform/winapi/crt_number.h"
#include "platform/winapi/lang_id.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Collects the matches of a query below a node; the list is empty for a null start, a failed query
// or no list.
QList<XmlNode> nodes(const XmlNode& start, const QString& query)
{
    QList<XmlNode> result;
    if (start.isNull())
        return result;
    XmlNodeList list;
    if (WinApi::Hr::Failed(start.selectNodes(query, &list)) || list.isNull())
        return result;
    for (int32_t i = 0; i < list.length(); ++i)
        result << list.item(i);
    return result;
}

} // namespace

CHelpPackage::CHelpPackage()
    : m_threadLanguage(WinApi::userDefaultUILanguage())
{
}

QString CHelpPackage::TopicFolder(const QString& lang) const
{
    // The search starts after the package folder, so a "%s" in the folder's own name is kept: with
    // folder "/h/" and subfolder "p%s" the pattern is "/h/p%s/", and lang "de" gives "/h/pde/".
    const qsizetype at = m_pattern.indexOf(QStringLiteral("%s"), m_folderLength);
    if (at < 0)
        return m_pattern;
    return m_pattern.left(at) + lang + m_pattern.mid(at + 2);
}

QString CHelpPackage::RowPagePath(const QString& lang, const QString& name) const
{
    QString path = TopicFolder(lang) + name;
    // Whether the topic names its own extension: only its last step counts,
    // so that a folder with a full stop (a hidden one, a version number)
    // does not take the extension away from every page.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    // With no slash in the name, slash is -1 and the whole name is checked: "v1.2/intro" gets
    // ".html", "intro.htm" does not, and an empty name gives the folder plus ".html".
    if (name.isEmpty() || !name.mid(slash + 1).contains(u'.'))
        path += QStringLiteral(".html");
    return path;
}

QString CHelpPackage::GetPackageFolder() const
{
    if (m_path.isEmpty())
        return QString();
    QString folder = QFileInfo(m_path).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QList<XmlNode> CHelpPackage::Books() const
{
    return nodes(m_document, QStringLiteral("/root/book"));
}

XmlNode CHelpPackage::FindBook(uint16_t language) const
{
    XmlNode book;
    // Digits only: nothing from outside reaches the query.
    m_document.selectSingleNode(QStringLiteral("/root/book[@langid='%1']").arg(language), &book);
    return book;
}

bool CHelpPackage::Open(const QString& path, const QString& language)
{
    XmlDocument document;
    m_openFailure = OpenFailure::None;
    m_loadError = XmlParseError();
    if (path.isEmpty() || !XmlLoadFile(document, path, false)) {
        Close();
        m_openFailure = OpenFailure::NotLoaded;
        if (!document.isNull())
            m_loadError = XmlGetParseError(document);
        return false;
    }
    m_document = document;
    XmlNode book;
    XmlNode topics;
    m_document.selectSingleNode(QStringLiteral("/root/topics"), &topics);
    // A root that has "topics" is itself the single book, and no language choice applies.
    if (!topics.isNull()) {
        m_document.selectSingleNode(QStringLiteral("/root"), &book);
    } else {
        if (!language.isEmpty())
            book = FindBook(uint16_t(uint32_t(WinApi::wtoi(language)) & 0xFFFF));
        // A language that was asked for but has no book skips the earlier choice and falls through
        // to the thread language, then to 1033.
        if (book.isNull() && language.isEmpty() && m_haveChosen) {
            // The book chosen before, found again in the reloaded file by its
            // language; no node of the old document is kept.
            for (const XmlNode& candidate : Books()) {
                if (XmlGetAttribute(candidate, QStringLiteral("langid")) == m_chosenLangId) {
                    book = candidate;
                    break;
                }
            }
        }
        if (book.isNull())
            book = FindBook(m_threadLanguage);
        if (book.isNull())
            book = FindBook(1033);
    }
    if (book.isNull()) {
        Close();
        m_openFailure = OpenFailure::NoBook;
        return false;
    }
    m_path = path;
    UseBook(book);
    return true;
}

void CHelpPackage::Close()
{
    m_book = XmlNode();
    m_document = XmlDocument();
    m_topics.clear();
    m_topicsFolded.clear();
    m_contexts.clear();
}

void CHelpPackage::UseBook(const XmlNode& book)
{
    m_book = book;
    m_chosenLangId = XmlGetAttribute(book, QStringLiteral("langid"));
    m_haveChosen = true;

    const QString folder = GetPackageFolder();
    // The folder length is taken before the subfolder is appended, marking where TopicFolder may
    // look for "%s"; backslashes become slashes so that paths are compared with "/" throughout.
    m_folderLength = folder.size();
    QString pattern = folder + XmlGetAttribute(book, QStringLiteral("subfolder"));
    if (!pattern.endsWith(u'\\') && !pattern.endsWith(u'/'))
        pattern += u'/';
    pattern.replace(u'\\', u'/');
    m_pattern = pattern;

    m_topics.clear();
    m_topicsFolded.clear();
    for (const XmlNode& topic : nodes(m_book, QStringLiteral("topics/item"))) {
        const QString name = XmlGetAttribute(topic, QStringLiteral("file"));
        // Only the first topic of each name, exact or folded, is kept, so a later duplicate in the
        // list is never found.
        if (!m_topics.contains(name))
            m_topics.insert(name, topic);
        const QString folded = name.toCaseFolded();
        if (!m_topicsFolded.contains(folded))
            m_topicsFolded.insert(folded, topic);
    }
    m_contexts.clear();
    // Context items are read from the whole document, not from the book, so they stay the same
    // whichever book is chosen.
    for (const XmlNode& entry : nodes(m_document, QStringLiteral("/root/context/item"))) {
        const QString id = XmlGetAttribute(entry, QStringLiteral("id"));
        if (!m_contexts.contains(id))
            m_contexts.insert(id, entry);
    }
}

XmlNode CHelpPackage::FindTopicByFile(const QString& name) const
{
    if (m_book.isNull())
        return XmlNode();
    if (const auto exact = m_topics.constFind(name); exact != m_topics.constEnd())
        return exact.value();
    // An exact match wins; otherwise "INTRO" finds a topic written "Intro" through the folded
    // table.
    return m_topicsFolded.value(name.toCaseFolded());
}

XmlNode CHelpPackage::FindContextTopic(const QString& id) const
{
    const auto entry = m_contexts.constFind(id);
    if (entry == m_contexts.constEnd())
        return XmlNode();
    return FindTopicByFile(XmlGetAttribute(entry.value(), QStringLiteral("file")));
}

XmlNode CHelpPackage::GetFirstContentItem() const
{
    XmlNode first;
    if (!m_book.isNull())
        m_book.selectSingleNode(QStringLiteral("content/item"), &first);
    return first;
}

QString CHelpPackage::GetTopicPath(const QString& name) const
{
    const XmlNode topic = FindTopicByFile(name);
    if (topic.isNull())
        return QString();
    // The path uses the topic's own "file" spelling, not the name that was asked for.
    return RowPagePath(XmlGetAttribute(topic, QStringLiteral("lang")), XmlGetAttribute(topic, QStringLiteral("file")));
}

QList<CHelpPackage::BookEntry> CHelpPackage::BookEntries(int* current) const
{
    QList<BookEntry> entries;
    const QList<XmlNode> books = Books();
    if (current)
        *current = 0;
    // With one book or none there is nothing to choose, so the list is empty and current stays 0.
    if (books.size() < 2)
        return entries;
    const uint32_t chosen = XmlGetAttributeUInt(m_book, QStringLiteral("langid"), 0);
    for (const XmlNode& book : books) {
        const uint32_t number = XmlGetAttributeUInt(book, QStringLiteral("langid"), 0);
        BookEntry entry;
        entry.language = uint16_t(number & 0xFFFF);
        const QString native = WinApi::languageInfo(entry.language).nativeLanguage.left(200);
        const QString title = XmlGetAttribute(book, QStringLiteral("title"));
        entry.text = title.isEmpty() ? native : QStringLiteral("%1 (%2)").arg(title, native);
        // The loop goes on after a match, so with two books of the same langid the later one is
        // preselected.
        if (current && number == chosen)
            *current = int(entries.size());
        entries << entry;
    }
    return entries;
}

bool CHelpPackage::SelectBook(int index)
{
    const QList<XmlNode> books = Books();
    if (index < 0 || index >= books.size() || books.size() < 2)
        return false;
    UseBook(books[index]);
    return true;
}
