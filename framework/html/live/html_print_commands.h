#pragma once

// Print and Page Preview of an HTML view with the suite's print template.

#include <QString>

class CHtmlView;

inline constexpr int OLECMDID_PRINT = 6;
inline constexpr int OLECMDID_PRINTPREVIEW = 7;

// The print template: the profile value "PrintTemplate" (its "%s" filled
// with the interface language's abbreviation, else removed) when it names a
// file, else "Print.html" or "PrintTemplate.html" in the program's folder;
// none with Ctrl held down or when no such file exists.
QString FindPrintTemplate(const QString& profileValue, const QString& programFolder, bool ctrlDown);

// Prints (OLECMDID_PRINT) or previews (OLECMDID_PRINTPREVIEW) the view's
// page through the print dialog, with the template found for the program.
void ExecPrint(CHtmlView& view, int command);
// The same with a template the caller chose (empty: none).
void ExecPrint(CHtmlView& view, int command, const QString& templatePath);
