#pragma once

// The off-screen page loader with the clean-up operations the printable
// version and the file cleaner apply to course pages. Every operation works
// on the loaded document, changes it in place and sets m_bModified when it
// changed something; the caller decides whether to save (SaveToFile, which
// writes atomically). Nothing here writes a file.

#include "editor/htmltools/cleaner_settings.h"
#include "framework/html/html_parser.h"

#include <QString>

class CHtmlCleanParser : public CHtmlParser
{
public:
    // A plain load: true when the page could be loaded.
    bool Run(const QString& path) override;

    // Removes every LINK with a non-empty "href", then appends one style
    // sheet link to the head per entry of the ";"-separated list.
    void ReplaceStyleSheets(const QString& styleSheets);
    // The first SCRIPT without inline text gets the file as its "src".
    void ReplaceScriptSource(const QString& scriptFile);
    // The table around the first TD of class "title" becomes an
    // H1 of class "topic" showing exactly the cell's text.
    void ConvertTitleTables();
    // Sets the body's "onload" and "onunload", drops its "onbeforeunload"
    // and removes the first inline SCRIPT for the window's onload event.
    void SetBodyScripts(const QString& onload, const QString& onunload);
    // Turns the META "MSTHEMECOMPATIBLE" to "yes", adding it when missing.
    void EnableVisualStyles();
    // Editable PictView objects become PictView frames.
    void ConvertPictViewObjects();
    // Flash objects and embeds become placeholder images when an image of
    // the movie's name (another extension) lies in the output folder.
    void ReplaceFlashObjects(const QString& outputFolder);
    void ReplaceFlashEmbeds(const QString& outputFolder);
    // Shrinks images (objects and embeds) wider or higher than the limits,
    // keeping their proportions; sizes missing or not in pixels are taken
    // from the image file when it is a local one.
    void LimitImageSize(int maxWidth, int maxHeight);
    void LimitObjectSize(int maxWidth, int maxHeight);

    // The file cleaner on one page: loads it, applies the chosen operations
    // and saves it back when any of them changed it. False when the page
    // could not be loaded (it is then left as it is). The title is
    // synchronised only when the settings carry a structure title.
    bool CleanPage(const QString& path, const CCleanerSettings& settings);

    // Whether the file is a page the page tools work on: ".htm" or ".html",
    // case ignored.
    static bool IsHtmlPage(const QString& path);

    // The prefix of placeholder images' "src", which keeps an engine from
    // rewriting the relative path; the printable version strips it.
    static QString PlaceholderPrefix();

protected:
    bool ReplaceWithPlaceholderImage(HtmlElement element, const QString& movie, const QString& outputFolder);
    bool LimitSize(HtmlElement element, int maxWidth, int maxHeight);
};
