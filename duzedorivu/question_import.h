#pragma once

// Taking the questions of another database into the open one, after the
// person chose them: the other database's global feedback texts that the
// open one lacks, its resource files and its questions and groups. Nothing
// here shows a window; the import command tells the person what the report
// holds.

#include "framework/xml/xml_dom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class CDatabaseQA;

struct QuestionImportReport
{
    // Where an XML operation failed: nothing more was done from there on.
    enum class Failure { None, Feedback, Items };

    // The items appended to the destination's root, in order.
    QList<XmlNode> added;
    // The source root's elements that were not taken (not questions or
    // groups, nor global feedback), by name, in order; "outcomes" and
    // "matcol" with how many conditions and lists they hold.
    struct LeftOut
    {
        QString name;
        int32_t count = -1; // -1: nothing counted
    };
    QList<LeftOut> leftOut;
    // The source root's metadata, scoring scale ("outcomes") and material
    // lists ("matcol") that the destination had none of: taken, in order.
    QList<LeftOut> taken;
    // Imported items that got a new ident because the destination already
    // used theirs.
    int32_t renewed = 0;
    // Resource texts whose files were not copied.
    QStringList notCopied;
    Failure failure = Failure::None;
    int32_t failureCode = 0;
};

// Takes the source (already pruned to what the person ticked, and renewed
// when new idents were asked for) into the destination: global feedback
// whose ident the destination lacks, in source order; the resource files
// into the destination's folder (existing files stay); the metadata, scoring
// scale and material lists the destination has none of, placed before its
// first question or group; a copy of each question and group at the source
// root, appended to the destination's root in order, an item whose ident the
// destination already has getting a new one. The source's global feedback is removed from it. Nothing happens when
// either database has no root. The destination is marked modified when
// anything was added.
QuestionImportReport ImportQuestionsFrom(CDatabaseQA& destination, CDatabaseQA& source);

// String ids of the closing message.
inline constexpr uint32_t IDS_IMPORT_LEFT_OUT = 392;        // "...were not imported...:\n%1"
inline constexpr uint32_t IDS_IMPORT_RENEWED = 393;         // "%1 imported entries got new identifiers..."
inline constexpr uint32_t IDS_IMPORT_NOT_COPIED = 394;      // "These resource files were not copied...:\n%1"
inline constexpr uint32_t IDS_IMPORT_CONDITIONS = 395;      // "%1 (%2 conditions)"
inline constexpr uint32_t IDS_IMPORT_LISTS = 396;           // "%1 (%2 lists)"
inline constexpr uint32_t IDS_IMPORT_TAKEN = 384;           // "...were taken, since this database had none:\n%1"

// The message that closes an import: what was taken besides the questions,
// what was left out, how many idents were renewed and which resources were not copied, in paragraphs; empty
// when the import took everything as it was.
QString QuestionImportReportText(const QuestionImportReport& report);
