#pragma once

// The help package: an XML file (".kvhlp") that indexes topic pages lying in
// folders beside it, with one book (the root itself, when it has "topics")
// or one "book" element per language. It chooses the book, turns topic names
// into page paths and looks topics and context numbers up.
//
// Topic names and context ids come from other programs' command lines, so
// they are compared in code, never put into a query. A topic name is found
// exactly first, else without regard to case (the help client sends topics
// upper-cased); page paths use the package's own spelling.

#include "framework/xml/xml_dom.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

class CHelpPackage
{
public:
    CHelpPackage();

    // Loads the file and chooses the book: the one of the language (decimal
    // text, its low 16 bits) when given, else the one chosen before when
    // there was one (found again by its "langid"), else the thread
    // language's, else English (1033). False, with nothing open, when the
    // file does not load or no book fits.
    bool Open(const QString& path, const QString& language);
    void Close();

    // Why the last Open failed: the file did not load (the parse error
    // says why, with its line when it has one), or no book fits.
    enum class OpenFailure { None, NotLoaded, NoBook };
    OpenFailure GetOpenFailure() const { return m_openFailure; }
    const XmlParseError& GetLoadError() const { return m_loadError; }
    bool IsOpen() const { return !m_book.isNull(); }

    XmlNode FindTopicByFile(const QString& name) const;
    XmlNode FindContextTopic(const QString& id) const;
    XmlNode GetFirstContentItem() const;
    // The page of a topic; empty when the book has no such topic.
    QString GetTopicPath(const QString& name) const;

    XmlNode GetBook() const { return m_book; }
    const QString& GetPackagePath() const { return m_path; }
    // The package folder and the book's subfolder, "/" at the end; the
    // first "%s" of the subfolder stands for a topic's "lang".
    const QString& GetTopicFolderPattern() const { return m_pattern; }
    // The package file's folder, "/" at the end: what pages may reach.
    QString GetPackageFolder() const;

    // The folder of a topic's pages: the pattern with the first "%s" of the
    // subfolder replaced by the topic's "lang" as text; every other "%", and
    // any in the package folder's own name, stays as written.
    QString TopicFolder(const QString& lang) const;
    // A page path as rows and topic lookups build it: ".html" is added when
    // the topic name has no extension.
    QString RowPagePath(const QString& lang, const QString& name) const;

    // The language whose book is taken when none was asked for: the
    // desktop's at first, the interface language once it is known.
    void SetThreadLanguage(uint16_t language) { m_threadLanguage = language; }
    uint16_t GetThreadLanguage() const { return m_threadLanguage; }

    // The books for the language dialog: "Title (native name)", in document
    // order. Empty with fewer than two books. current: the entry to
    // preselect (the last book of the current language, else 0).
    struct BookEntry
    {
        uint16_t language = 0;
        QString text;
    };
    QList<BookEntry> BookEntries(int* current = nullptr) const;
    // Makes the book of that entry the chosen one; false for an index
    // outside the entries.
    bool SelectBook(int index);

private:
    XmlNode FindBook(uint16_t language) const;
    void UseBook(const XmlNode& book);
    QList<XmlNode> Books() const;

    XmlDocument m_document;
    XmlNode m_book;
    OpenFailure m_openFailure = OpenFailure::None;
    XmlParseError m_loadError;
    QString m_path;
    QString m_pattern;
    qsizetype m_folderLength = 0; // where the subfolder begins in the pattern
    // The "langid" of the book chosen last, to find it again in a reload.
    QString m_chosenLangId;
    bool m_haveChosen = false;
    uint16_t m_threadLanguage;
    // The book's topics by name as written, and by lower-cased name (the
    // first of each), and the context table by id.
    QHash<QString, XmlNode> m_topics;
    QHash<QString, XmlNode> m_topicsFolded;
    QHash<QString, XmlNode> m_contexts;
};
