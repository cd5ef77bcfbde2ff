#pragma once

// What the style editors need of the design view that shows the page: its
// editing scope (the mirror of the page, the selection, titled units), the
// page's file and address, the project's folders and save option, and two
// operations outside the page's undo history: a text served at a linked
// sheet's address in place of its file, and a reload of the LINK that
// loaded it. Neither ever reaches the mirror, the undo stack or the saved
// page.

#include "editor/design/editing_scope.h"
#include "editor/design/selection_markup.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>

class ICssEditHost
{
public:
    virtual ~ICssEditHost() = default;

    virtual IEditingScope& Scope() = 0;
    // The element the selection names (see GetSelectedElement).
    HtmlElement SelectedElement(bool allowCaret) { return GetSelectedElement(Scope(), allowCaret); }
    // Marks the page as changed for saving (or not).
    virtual void SetDirty(bool dirty) = 0;

    // The page's file, and the address the view loaded it from (a linked
    // sheet's href resolves against it to the address the page loaded the
    // sheet from).
    virtual QString PagePath() const = 0;
    virtual QUrl PageUrl() const = 0;
    // The project folder and the folder of the page, each ending in "/".
    virtual QString ProjectFolder() const = 0;
    virtual QString PageFolder() const = 0;
    // The Editor's save option (0 to 3) in force.
    virtual int32_t SaveOption() const = 0;
    // Keeps a file's content before it is overwritten, as the save option asks.
    virtual void BackupFile(const QString& path) = 0;

    // The page gets these bytes at the address instead of the file there,
    // until removed; false when the address cannot be served so.
    virtual bool SetSheetOverride(const QUrl& url, const QByteArray& bytes) = 0;
    virtual void RemoveSheetOverride(const QUrl& url) = 0;
    // Every LINK of the page that loaded its sheet from the address takes
    // the sheet as the address serves it now.
    virtual void ReloadLink(const QUrl& url) = 0;
    // Files were written: the page's engine forgets what it keeps of files
    // it loaded, so every later load reads them anew.
    virtual void DropCachedFiles() = 0;
};
