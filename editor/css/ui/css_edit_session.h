#pragma once

// What "Page Styles" does to the page, without its window. Open begins one
// editing scope of the design view that lasts until the dialog closes, and
// reads the page's sheets from the scope's mirror: the STYLE elements and the
// files the LINKs name. Every change goes to the page at once: a STYLE
// element's new text as one undo unit, a LINK added or removed as one unit,
// and a linked file's new text (which only Close writes) through a text
// served at the sheet's address and a reload of its LINK. Sheets and rules
// are objects that keep their addresses while others come and go, so what
// refers to them stays right after every change.

#include "editor/css/css_page_sheets.h"
#include "editor/design/editing_scope.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class ICssEditHost;

class CssEditSession
{
public:
    explicit CssEditSession(ICssEditHost& host);
    // Ends an open session like Close, without marking the page.
    ~CssEditSession();
    CssEditSession(const CssEditSession&) = delete;
    CssEditSession& operator=(const CssEditSession&) = delete;

    // Begins the scope and reads the sheets; false when no scope can open.
    bool Open();
    bool IsOpen() const { return m_open; }
    ICssEditHost& Host() { return m_host; }
    const std::vector<std::unique_ptr<CssPageSheet>>& Sheets() const { return m_sheets.sheets(); }

    // The label of a sheet: the href of a LINK, "<Local>" for a STYLE
    // element (and a LINK without href).
    static QString LabelOf(const CssPageSheet& sheet);
    // The folder a rule's pictures are relative to: the linked file's
    // folder, else the page's folder.
    QString BasePathOf(const CssPageSheet& sheet) const;

    // Carries the sheet's present text into the page. False when the page
    // refused the unit: the sheet then holds the page's text again, read
    // anew, so its rules are new objects.
    bool Commit(CssPageSheet& sheet);
    // A rule "selector { }" before the given rule (at the end for none),
    // committed; null when the page refused it (the sheet is read anew).
    CssStyleRule* NewRule(CssPageSheet& sheet, const QString& selector, const CssStyleRule* before);
    // Removes the rule, committed; false when refused (the sheet is read anew).
    bool DeleteRule(CssPageSheet& sheet, const CssStyleRule* rule);
    // A copy of the rule (its selector and declarations) before the target
    // rule, or at the end; null when refused.
    CssStyleRule* CopyRule(const CssStyleRule& rule, CssPageSheet& target, const CssStyleRule* before);
    // Links the file (href relative to the page) as a new last sheet: a LINK
    // at the end of the page's head, as one unit. Null when refused.
    CssPageSheet* AddSheet(const QString& href);
    // Removes a linked sheet's LINK from the page as one unit; the sheet
    // object goes with it. False for a STYLE sheet and when refused.
    bool RemoveSheet(CssPageSheet& sheet);

    // Changed since opening (or since written): linked files, STYLE sheets.
    bool HasChangedLinkedSheets() const;
    bool HasChangedLocalSheets() const;
    // Writes the changed linked files inside the project, each kept first
    // as the save option asks.
    CssPageSheets::WriteResult WriteChangedSheets();

    // Close: marks the page as changed when a STYLE sheet changed, takes
    // the sheets' texts off their addresses and ends the scope.
    void Close();
    // Cancel: every sheet back to its text at opening, the STYLE texts in
    // one last unit, the linked sheets' LINKs reloaded from their files;
    // then as Close, without marking. LINKs added or removed stay.
    void Cancel();

private:
    QUrl liveUrl(const CssPageSheet& sheet) const;
    bool commitStyleElement(CssPageSheet& sheet);
    void showLinked(CssPageSheet& sheet);
    void end(bool markLocal);

    ICssEditHost& m_host;
    CssPageSheets m_sheets;
    QSet<QUrl> m_overridden;
    bool m_open = false;
};
