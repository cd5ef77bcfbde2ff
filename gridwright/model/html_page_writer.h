#pragma once

// Create HTML's page: a template (a file "Template<layout>.html" beside the
// program, else the program's resource) with its placeholders filled: the
// table identifier, the side-by-side sizes, the chart's SVG, the table's
// style block and markup, and the script arrays that describe the cells and
// the chart to the page's script. The page is written as UTF-16 with its
// byte-order mark through the one save routine.

#include "gridwright/model/html_settings.h"

#include <QSize>
#include <QString>

#include <optional>

class CChartView;
class CFileException;
class CGridModel;

class CHtmlPageWriter
{
public:
    // The smallest chart the page may ask for, in pixels each way.
    static constexpr int kMinChartSize = 10;

    // "var aCellInfo" (every unprotected data cell, column by column) and
    // "var aCellFormat" (the number formats as script strings).
    static QString CellInfoScript(const CGridModel& grid);

    // The chart's size on the page: nothing for the table-only layout.
    static std::optional<QSize> ChartSize(const CHtmlSettings& settings);
    // The smallest page width and height that leave the chart its minimum.
    static QSize MinimumPageSize(const CHtmlSettings& settings);

    // Identifiers go into an attribute, a script string and whatever a
    // user's template does with them: no quote, apostrophe, angle bracket,
    // ampersand, backslash or control character.
    static bool IsValidIdentifier(const QString& id);
    // The file title with each such character replaced by "_".
    static QString ProposeIdentifier(const QString& title);

    // The template of the layout: "Template<layout>.html" in the folder when
    // it exists, read whole; else the resource "TEMPLATE<layout>.HTML".
    // Nothing, with *error set, when the file exists but cannot be read.
    static std::optional<QString> LoadTemplate(int layout, const QString& programFolder, CFileException* error);

    // The template with every placeholder replaced once; inserted texts are
    // not searched again. The chart is asked for its SVG and script arrays
    // for layouts 0 and 1 (it may be null for layout 2).
    static QString BuildPage(const QString& templateText, const CGridModel& grid, CChartView* chart,
                             const CHtmlSettings& settings);

    // The page as UTF-16LE with its mark, lines ended by CR LF, the whole
    // page followed by one more; an existing file is replaced, a failed write
    // keeps it. False with *error set on any failure.
    static bool WritePage(const QString& path, const QString& page, CFileException* error);

    // The button pictures a page names in a src attribute ("Table.png" and
    // "Chart.png" of the tab layout), written from the program's resources
    // into the page's folder where no file of that name is; a file the user
    // has there is kept. False with *error set when one cannot be written.
    static bool WriteButtonImages(const QString& pagePath, const QString& page, CFileException* error);
};
