#include "duzedorivu/qti/choice_qa_qti.h"

#include "duzedorivu/qti/qti_export.h"
#include "duzedorivu/qti/qti_logic.h"
#include "framework/xml/xml_helpers.h"

namespace {

// The question text and the answers as labels of one response; the answers'
// right flags in order.
QList<bool> writeChoicePresentation(CQtiExport& writer, const CChoiceQA& item, const QString& cardinality)
{
    writer.WritePresentationText(item.text);
    const XmlElement response = XmlAppendNewElement(writer.Flow(), QStringLiteral("response_lid"));
    XmlSetAttribute(response, QStringLiteral("ident"), writer.ResponseIdent());
    XmlSetAttribute(response, QStringLiteral("rcardinality"), cardinality);
    const XmlElement choices = XmlAppendNewElement(response, QStringLiteral("render_choice"));
    QList<bool> right;
    right.reserve(item.answers.size());
    for (qsizetype i = 0; i < item.answers.size(); ++i) {
        writer.WriteResponseLabel(choices, int(i), item.answers[i].text);
        right.append(item.answers[i].right);
    }
    return right;
}

// The question's own logic where it is hand-written and QTI can say it.
bool writeOwnLogic(CQtiExport& writer, const CChoiceQA& item, qsizetype answers)
{
    if (item.automaticLogic)
        return false;
    if (WriteOwnLogic(writer, item, {QtiResponses::Kind::Choice, int(answers)}))
        return true;
    writer.AddSimplifiedItem(item.title);
    return false;
}

} // namespace

void CSingleChoiceQA_QTI::WriteQti(CQtiExport& writer)
{
    const QList<bool> right = writeChoicePresentation(writer, *this, QStringLiteral("Single"));
    // Without answers there is nothing a condition could test.
    if (!right.isEmpty() && !writeOwnLogic(writer, *this, right.size()))
        writer.WriteSingleChoiceResprocessing(right, score);
}

void CMultiChoiceQA_QTI::WriteQti(CQtiExport& writer)
{
    const QList<bool> right = writeChoicePresentation(writer, *this, QStringLiteral("Multiple"));
    if (!right.isEmpty() && !writeOwnLogic(writer, *this, right.size()))
        writer.WriteMultipleChoiceResprocessing(right, score);
}
