#pragma once

// The File menu's "Export as QTI 1.2...": writes "QTI.xml" into the folder of
// the open database and tells the user where it went, how many questions it
// holds and which gaps a QTI reader cannot score, or why nothing was written.

class CDatabaseQA;
class CFormatterQA;

// String identifiers of the export's own messages.
inline constexpr unsigned IDS_QTI_WRITTEN = 380;
inline constexpr unsigned IDS_QTI_UNSCORED_GAPS = 381;
inline constexpr unsigned IDS_QTI_NOTHING_TO_EXPORT = 382;
inline constexpr unsigned IDS_QTI_UNSCORED_GAP = 383;
inline constexpr unsigned IDS_QTI_SIMPLIFIED = 385;

// Runs the export with the question tree's formatter; every outcome is shown.
// True when the file was written.
bool RunQtiExport(const CDatabaseQA& database, CFormatterQA& formatter);
// The document's command 57616: the export with the formatter of the main
// frame's question tree.
void OnQtiExportCommand(const CDatabaseQA& database);
