#pragma once

// The exam writer: turns the rows of the exam list and the exam settings into
// an exam folder, the course package the course player runs (a welcome page,
// one page per exam page, a final page), with the printable page of the whole
// exam, the exam's own question database, the manifest and every file the
// pages need; or, as the printable variant, only the printable page with
// database, manifest and files.
//
// It runs on the caller's thread and tells the person what went wrong through
// the user-message reporter; the caller shows a busy indicator and pumps it
// from the progress callback.

#include "quizmint/core/exam_project_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class CFormatterQA;

enum class ExamWriteOutcome {
    // A page, "Report.html", the manifest or "dbCopy.qadb" was not written,
    // or an error ended the writer; it was shown.
    Stopped,
    // The folder is complete.
    Written,
    // Everything was written but some files, which were listed to the
    // person: resource files that could not be copied, or files the
    // questions' pages show that do not exist; the exam runs without them.
    WrittenWithFilesLeftOut,
};

struct ExamWriteResult
{
    ExamWriteOutcome outcome = ExamWriteOutcome::Stopped;
    QStringList filesLeftOut;
    // Files the questions' pages refer to that neither their pool's folder
    // nor the exam folder holds, relative to the page.
    QStringList filesMissing;
};

class CExamWriter
{
public:
    // The formatter must be loaded with "CourseQA.fmt". The templates folder
    // is the one the registry records.
    explicit CExamWriter(CFormatterQA& formatter);

    // Called often enough for a busy indicator to stay alive.
    void SetProgress(std::function<void()> progress) { m_progress = std::move(progress); }

    // Writes the rows, in display order, into the settings' folder (the
    // printable variant into the printable version's own), which is created
    // when missing and given a trailing "/" in the settings.
    ExamWriteResult Write(const std::vector<CExamRow>& rows, CExamSettings& settings, bool printable);

    // The formatter source of every page written by the last run, by file
    // name, in the order written.
    const std::vector<std::pair<QString, QString>>& GeneratedSources() const { return m_sources; }

private:
    class Run;

    CFormatterQA& m_formatter;
    std::function<void()> m_progress;
    std::vector<std::pair<QString, QString>> m_sources;
};
