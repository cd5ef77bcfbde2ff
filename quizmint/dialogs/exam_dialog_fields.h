#pragma once

// What the export and printable dialogs share: the duration field, the
// label and destination folder with their checks, and the folder browse of
// the destination field.

#include <QString>

#include <cstdint>
#include <functional>

class CDialog;
class QWidget;
struct CBrowseEditNotify;
struct CExamSettings;

// Gives the form's labels ("label_...", in form order) the id of static
// texts, so the resources' texts reach them in that order.
void NameStaticTexts(QWidget& form);

// The duration edit: seconds shown as "mm:ss" or "h:mm:ss"; on save the text
// must be one to three fields of digits (message 61725 otherwise, and the
// focus goes back to the edit).
bool DDX_Duration(CDialog& dialog, bool saveAndValidate, uint32_t controlId, int32_t& seconds);

// Which folder of the settings a dialog edits: the exam's, or the printable
// version's own.
enum class ExamFolderUse { Exam, PrintableVersion };
QString& ExamFolderOf(CExamSettings& settings, ExamFolderUse use);

// Label 151 and folder 152. On save an empty label shows 727, an empty
// folder 743; for a printable version a folder that holds a course package
// (an exported exam) is refused with 756; a folder that holds a file asks
// 745, whose No fails.
bool ExchangeLabelAndFolder(CDialog& dialog, bool saveAndValidate, CExamSettings& settings,
                            ExamFolderUse use = ExamFolderUse::Exam);

// Where the folder browse starts: the settings' folder, else the profile's
// "ProjectDir", else the installation's books folder (read through the
// loader when the others are empty); empty without any.
QString ExamFolderBrowseStart(const QString& settingsFolder, const std::function<QString()>& booksPath);

// Puts the destination field into folder mode and routes its browse to
// OnFolderBrowseNotify with the folder the dialog edits; OK and Cancel
// buttons 1 and 2 end the dialog.
void SetUpExamDialog(CDialog& dialog, QString& folder);

// The destination field's browse: the folder browser starts where
// ExamFolderBrowseStart says for the folder; a chosen folder is stored as
// "ProjectDir", in the folder and in the record. The result is always 1, so
// the field runs no browser of its own.
void OnFolderBrowseNotify(CDialog& dialog, QString& folder, CBrowseEditNotify& record, int& result);
