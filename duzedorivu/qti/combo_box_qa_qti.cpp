#include "duzedorivu/qti/combo_box_qa_qti.h"

#include "duzedorivu/qti/qti_export.h"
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
        const int32_t number = k < rightChoices.size() ? rightChoices[k] : 0;
        if (number < 1 || number > choices.size())
            throw std::invalid_argument("a selection field's right entry names no entry");
        right.append(number - 1);
    }

    writer.WritePresentationText(text);
    const XmlElement flow = writer.Flow();
    writer.WriteMaterial(flow, QStringLiteral("<table style=\"width:100%\"><colgroup><col/><col /></colgroup>"));
    for (qsizetype k = 0; k < statements.size(); ++k) {
        writer.WriteMaterial(flow, QStringLiteral("<tr><td>") + statements[k] + QStringLiteral("</td><td>"));
        CQtiExport::AppendChoiceResponse(flow, fieldIdent(k), choices);
        writer.WriteMaterial(flow, QStringLiteral("</td></tr>"));
    }
    writer.WriteMaterial(flow, QStringLiteral("</table>"));
    if (statements.isEmpty())
        return;

    writer.BeginResprocessing();
    for (qsizetype k = 0; k < statements.size(); ++k) {
        for (qsizetype j = 0; j < choices.size(); ++j) {
            const XmlElement condition = writer.AppendRespCondition();
            appendVarequal(XmlAppendNewElement(condition, QStringLiteral("conditionvar")), k, j);
            const bool isRight = j == right[k];
            if (isRight)
                CQtiExport::AppendScore(condition, true);
            writer.WriteFeedback(condition, QStringLiteral("%1_response_%2").arg(k).arg(j),
                                 isRight ? QStringLiteral("#qafb500") : QStringLiteral("#qafb300"));
        }
    }

    XmlElement condition = writer.AppendRespCondition();
    XmlElement conditionvar = XmlAppendNewElement(condition, QStringLiteral("conditionvar"));
    for (qsizetype k = 0; k < statements.size(); ++k)
        appendVarequal(conditionvar, k, right[k]);
    writer.WriteFeedback(condition, QStringLiteral("response_allcorrect"), QStringLiteral("#qafb500"));

    // "not" holds one term: several fields are joined by "and" inside it.
    condition = writer.AppendRespCondition();
    XmlElement negated = XmlAppendNewElement(XmlAppendNewElement(condition, QStringLiteral("conditionvar")),
                                             QStringLiteral("not"));
    if (statements.size() > 1)
        negated = XmlAppendNewElement(negated, QStringLiteral("and"));
    for (qsizetype k = 0; k < statements.size(); ++k)
        appendVarequal(negated, k, right[k]);
    writer.WriteFeedback(condition, QStringLiteral("response_onenotcorrect"), QStringLiteral("#qafb300"));
}
