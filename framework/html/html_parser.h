#pragma once

// Off-screen page loading (scripts never run, nothing is fetched from the
// network, local files only) and the dependency parser that lists and copies
// every file a page refers to.

#include "platform/html/html_dom.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// One style sheet of a page: a linked sheet (its "href" as written, its text
// when it is a local file that could be read) or a STYLE element (no href).
struct HtmlStyleSheet
{
    QString href;
    QString cssText;
};

class CHtmlParser
{
public:
    CHtmlParser() = default;
    virtual ~CHtmlParser() = default;
    CHtmlParser(const CHtmlParser&) = delete;
    CHtmlParser& operator=(const CHtmlParser&) = delete;

    // Creates the (empty) document; true on success.
    bool CreateDocument();
    // Loads a page file, or a "file:" URL. Other URL schemes (news, mailto,
    // http, ...) are refused without loading anything. True when the page was
    // loaded; the ready state is then 4.
    bool Load(const QString& pathOrUrl);
    // Saves the document atomically to the path, or to the loaded file when
    // the path is empty.
    bool SaveToFile(const QString& path = QString());
    // The page's style sheets in document order. Linked sheets are read only
    // when they are local files; their rules stay empty otherwise.
    QList<HtmlStyleSheet> GetStyleSheets() const;
    // The derived parser's main step; the base does nothing.
    virtual bool Run(const QString& path);

    HtmlDocument& Document() { return m_document; }
    const HtmlDocument& Document() const { return m_document; }
    const QString& Path() const { return m_path; }
    int32_t ReadyState() const { return m_readyState; }

    // Set by the clean-up steps of derived parsers, tested before saving.
    bool m_bModified = false;

protected:
    // The folder of the loaded page with a trailing "/"; empty before a load.
    QString PageFolder() const;

private:
    HtmlDocument m_document;
    QString m_path;
    int32_t m_readyState = 0;
};

class CHtmlDependencyParser : public CHtmlParser
{
public:
    // Adds the page's relative file references to the list (backslashes,
    // each once, case ignored): "src", else "url", else "href" of every
    // element, and the file parameters of known objects; anchors, URLs and
    // absolute paths are left out, style sheets too with withoutStyleSheets.
    // Without that flag the files the style sheets use are added as well.
    // Each reference is read as a browser reads it (HtmlResolveReference):
    // the list holds the files, decoded and without query or fragment. Local
    // files that cannot be reached (absolute paths, "file:" URLs, names that
    // decode to no file name) are listed in SkippedReferences().
    void CollectFiles(QStringList& list, bool withoutStyleSheets);
    // Adds the background images of the sheet's rules, relative to the page,
    // read like CollectFiles' references; returns the sheet's href.
    QString CollectStyleSheetFiles(const HtmlStyleSheet& sheet, QStringList& list);
    // Loads the page and copies every file it depends on into the target
    // folder, under the same relative path, never overwriting. A file is
    // copied only when its source lies inside courseRoot and its destination
    // inside targetRoot; other references are skipped and listed in
    // SkippedReferences(). False only when the page cannot be loaded.
    bool ParseFile(const QString& pagePath, const QString& targetFolder, const QString& courseRoot,
                   const QString& targetRoot);
    const QStringList& SkippedReferences() const { return m_skipped; }

private:
    QStringList m_skipped;
};
