#pragma once

// The exam project file (".qmproj"): the type header, the pool list, the exam
// settings, the exam rows and the pool tree's filter, each section read and
// written by its own function in the file's order. All numbers are
// little-endian; texts and counts are the archive's. A file that fails at
// any field throws CArchiveException and leaves what it was read into as it
// was.

#include "quizmint/core/exam_filter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CArchive;

// The document type written at the start of a project file.
inline const QString kQuizmintFileType = QStringLiteral("QuizmintFile");

// The type text in code page 1252 without length, the byte 29, the version;
// the archive's object schema becomes the version.
void WriteArchiveHeader(CArchive& ar, const QString& fileType, uint32_t version);
// Reads that header: a different type text or a version above the highest
// throws CArchiveException (bad index). A marker byte of 26 marks a file of
// the older string form (font names as single-byte characters). With warn, a
// version below the highest is told to the person (string 1043) and read
// all the same. Returns the version, which becomes the object schema.
uint32_t ReadArchiveHeader(CArchive& ar, const QString& fileType, uint32_t highestVersion, bool warnOnOlder);

// What an exam export takes besides its rows.
struct CExamSettings
{
    int32_t duration = 0; // seconds; set before each export, not stored
    bool shuffle = false;
    bool showResult = false;
    QString label;
    QString folder;
    bool registerExam = false; // not stored
    bool preview = true;       // not stored
    // The printable version's folder, apart from the exam's, so that a
    // printable version is never written over an exported exam; kept while
    // the program runs, not stored.
    QString printFolder;

    // The defaults; the label is string 725 of the current resources.
    void Reset();
    // Version 1, shuffle, show result, label, folder. Loading reads any
    // version and leaves the fields that are not stored alone.
    void Serialize(CArchive& ar);
};

// One row of the exam list as the file keeps it: one question, or a group
// of questions, of one pool.
struct CExamRow
{
    // Of the cell's state only the read-only flag and the upper 16 bits
    // survive a load.
    static constexpr uint32_t kKeptState = 0xFFFF0008u;

    uint32_t state = 0;
    QString poolPath;
    QString secondLine;
    QString title;
    int32_t duration = 0;
    int32_t score = 0;
    int32_t severity = 0;
    int32_t image = 0;
    bool newPage = false;
    QString pageScript;
    QStringList idents;

    void Serialize(CArchive& ar);
    bool operator==(const CExamRow&) const = default;
};

// The pool paths: a count, then each path.
void SerializePools(CArchive& ar, QStringList& pools);
// The exam list's section: version 1, a 32-bit row count, the rows. Loading
// replaces the rows only when every row was read.
void SerializeRows(CArchive& ar, std::vector<CExamRow>& rows);

// A whole project file in the file's order.
struct CExamProject
{
    QStringList pools;
    CExamSettings settings;
    std::vector<CExamRow> rows;
    CExamFilter filter;

    // Storing writes version 1. Loading warns about older versions, gives the
    // settings that are not stored their defaults, and keeps the project as it
    // was unless the whole file was read.
    void Serialize(CArchive& ar);
};
