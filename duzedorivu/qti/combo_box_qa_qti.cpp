/*
 * Writes a selection question in QTI, giving every statement its own choice response, named
 * gap_<index>, over the shared entry list. The right entries are checked first, so a bad one
 * throws before anything is written. Unless the question's own logic can be written instead,
 * response processing follows. It holds one condition per field and entry, an all-correct
 * condition carrying the score, and a negated condition for any wrong field.
 */
#include "duzedorivu/qti/combo_box_qa_qti.h"

#include "duzedorivu/qti/qti_export.h"
#include "duzedorivu/qti/qti_logic.h"
#include "framework/xml/xml_helpers.h"

#include <stdexcept>

namespace {

QString fieldIdent(qsizetype field)
{
    return QStringLiteral("gap_%1").arg(field);
}

void appendVarequal(const XmlNode& parent, qsizetype field, qsizetype entry)
{
    CQtiExport::AppendTerm(parent, QStringLiteral("varequal"), fieldIdent(field), QString::number(entry));
}

} // namespace

void CComboBoxQA_QTI::WriteQti(CQtiExport& writer)
{
    // The index of each field's right entry.
    QList<qsizetype> right;
    for (qsizetype k = 0; k < statements.size(); ++k) {
        // A missing right choice reads as 0 and throws, like any number outside 1..choices.size().
        // The stored number counts from 1 and the response index from 0, so 2 becomes 1.
        const int32_t number = k < rightChoices.size() ? rightChoices[k] : 0;
        if (number < 1 || number > choices.size())
            throw std::invalid_argument("a selection field's right entry names no entry");
        right.append(number - 1);
    }

    writer.WritePresentationText(text);
    const XmlElement flow = writer.Flow();
    // Each statement a paragraph of its own with its list behind it: a
    // response cannot stand inside the markup of a table.
    for (qsizetype k = 0; k < statements.size(); ++k) {
        writer.WriteMaterial(flow, statements[k]);
        CQtiExport::AppendChoiceResponse(flow, fieldIdent(k), choices);
    }
    // Without statements only the text is written, with no response processing.
    if (statements.isEmpty())
        return;
    if (!automaticLogic) {
        // When the own logic can be expressed, it replaces every generated condition. Otherwise
        // the item is listed as simplified and the automatic scoring follows.
        if (WriteOwnLogic(writer, *this, {QtiResponses::Kind::Fields, int(statements.size())}))
            return;
        writer.AddSimplifiedItem(title);
    }

    writer.BeginResprocessing(score);
    // There is one condition per field and entry: 2 fields with 3 entries give six, named like
    // "1_response_2". Each gives #qafb500 feedback for the right entry and #qafb300 for the
    // others.
    for (qsizetype k = 0; k < statements.size(); ++k) {
        for (qsizetype j = 0; j < choices.size(); ++j) {
            const XmlElement condition = writer.AppendRespCondition();
            appendVarequal(XmlAppendNewElement(condition, QStringLiteral("conditionvar")), k, j);
            writer.WriteFeedback(condition, QStringLiteral("%1_response_%2").arg(k).arg(j),
                                 j == right[k] ? QStringLiteral("#qafb500") : QStringLiteral("#qafb300"));
        }
    }

    // Every field right gives the question's points.
    XmlElement condition = writer.AppendRespCondition();
    XmlElement conditionvar = XmlAppendNewElement(condition, QStringLiteral("conditionvar"));
    // All the fields' right entries go inside one conditionvar, so they must all match together.
    for (qsizetype k = 0; k < statements.size(); ++k)
        appendVarequal(conditionvar, k, right[k]);
    // A score of zero or below adds no score element.
    if (score > 0)
        CQtiExport::AppendScore(condition, score);
    writer.WriteFeedback(condition, QStringLiteral("response_allcorrect"), QStringLiteral("#qafb500"));

    // "not" holds one term: several fields are joined by "and" inside it.
    condition = writer.AppendRespCondition();
    XmlElement negated = XmlAppendNewElement(XmlAppendNewElement(condition, QStringLiteral("conditionvar")),
                                             QStringLiteral("not"));
    // With a single field, its varequal sits directly inside "not".
    if (statements.size() > 1)
        negated = XmlAppendNewElement(negated, QStringLiteral("and"));
    for (qsizetype k = 0; k < statements.size(); ++k)
        appendVarequal(negated, k, right[k]);
    writer.WriteFeedback(condition, QStringLiteral("response_onenotcorrect"), QStringLiteral("#qafb300"));
}
