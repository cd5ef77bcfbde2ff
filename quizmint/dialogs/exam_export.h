#pragma once

// The window side of writing an exam: the busy indicator while the exam
// writer works, and the course player's preview afterwards.

#include "quizmint/core/exam_writer.h"

class CFormatterQA;
class QWidget;

// Makes the busy dialogs of the exam commands known (3526 while a random
// exam is drawn, 3527 while the exam folder is written).
void RegisterExamWaitTemplates();

// Writes the exam with busy dialog 3527 shown and kept alive (pumped at every
// step of the writer) over the owner; then, unless the writer stopped and when the
// settings ask for a preview, starts the course player on the folder, or
// shows 751 when it is not installed.
ExamWriteResult WriteExam(CFormatterQA& formatter, const std::vector<CExamRow>& rows, CExamSettings& settings,
                          bool printable, QWidget* owner);

// The export command: the duration becomes the rows' total (1800 s when
// that is 0), the installation's configuration is loaded and a unique
// identifier proposed, dialog 3523 asks, the writer writes, and, unless it
// stopped, the exam is registered for the ticked groups when asked and the
// configuration saved (a failed save is shown). True when the dialog was
// closed with OK; settingsChanged tells whether a stored setting (label,
// folder, shuffle, show result) changed.
bool RunExportExam(CFormatterQA& formatter, const std::vector<CExamRow>& rows, int32_t totalDuration,
                   CExamSettings& settings, QWidget* owner, bool* settingsChanged = nullptr);

// The printable-version command: the duration becomes the rows' total,
// dialog 3524 asks, and the writer writes the printable variant.
bool RunPrintableVersion(CFormatterQA& formatter, const std::vector<CExamRow>& rows, int32_t totalDuration,
                         CExamSettings& settings, QWidget* owner, bool* settingsChanged = nullptr);
