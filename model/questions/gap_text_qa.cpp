/*
 * A gap-text question: gapText holds {1}, {2}, ... placeholders, and gaps holds one entry per
 * placeholder with its kind, width and answer. Gap numbers are 1-based throughout and equal a
 * gap's position in gaps plus one. Exchange keeps the gaps under a wizard child, and ExpandGapText
 * turns the placeholders into source-markup fields for WriteSource. ReadAnswers maps the page
 * fields onto gap slots, and GetGapCondition turns one gap's answer into a condition term that
 * BuildConditions combines into the question's conditions.
 */
#include "model/questions/gap_text_qa.h"

#include "framework/core/line_parser.h"
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/page_access.h"
#include "model/questions/qa_source.h"
#include "model/questions/result_qa.h"
#include "platform/html/html_dom.h"

#include <optional>
#include <vector>

namespace {
// A right text as the body of a string literal of a condition: a double
// quote is doubled, so the literal holds the whole text. A gap is a one-line
// field, which drops line breaks from what is typed or pasted into it; the
// right text is compared the same way (a line break would also end the
// literal).
QString literalBody(const QString& text)
{
    // For example, say "hi" becomes say ""hi"", and "a", CR LF, "b" becomes "ab".
    QString out = text;
    out.remove(u'\r');
    out.remove(u'\n');
    out.replace(u'"', QLatin1String("\"\""));
    return out;
}
} // namespace

void CGapTextQA::ReadContent(const XmlNode& element)
{
    CItemQA::ReadContent(element);
    if (element)
        gapText = XmlGetText(XmlSelectSingleNode(element, QStringLiteral("answer")));
}

void CGapTextQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    const XmlNode item = x.GetNode();
    x.EnterChild(QStringLiteral("answer"));
    x.ExchangeNodeText(gapText);
    if (x.IsSaving()) {
        // Old wizard children are removed first, so saving twice does not duplicate them; with no
        // gaps no wizard is written.
        RemoveChildElements(item, QStringLiteral("wizard"));
        if (gaps.isEmpty())
            return;
        x.EnterChild(QStringLiteral("wizard"));
        x.ExchangeUInt(QStringLiteral("type"), wizardMode, 0);
        // Each gap is written as a gap child under wizard, with its ident, type and width
        // attributes and its answer as text.
        CXmlExchange wizard = CXmlExchange::CXmlExchangeNested(x);
        for (CItemGapTextQA& gap : gaps) {
            wizard.CreateChild(QStringLiteral("gap"));
            wizard.ExchangeUInt(QStringLiteral("ident"), gap.ident, 0);
            wizard.ExchangeUInt(QStringLiteral("type"), gap.kind, 0);
            wizard.ExchangeUInt(QStringLiteral("width"), gap.width, 0);
            wizard.ExchangeNodeText(gap.answer);
        }
        return;
    }
    // Without a wizard child the mode is reset and gaps is left as it is.
    if (!x.EnterChild(QStringLiteral("wizard"))) {
        wizardMode = 0;
        return;
    }
    x.ExchangeUInt(QStringLiteral("type"), wizardMode, 0);
    for (const XmlNode& element : ChildElements(x.GetCurrentNode(), QStringLiteral("gap"))) {
        CItemGapTextQA gap;
        CXmlExchange one(element, false);
        one.ExchangeUInt(QStringLiteral("ident"), gap.ident, 0);
        one.ExchangeUInt(QStringLiteral("type"), gap.kind, 0);
        one.ExchangeUInt(QStringLiteral("width"), gap.width, 0);
        one.ExchangeNodeText(gap.answer);
        gaps.append(gap);
    }
}

// Replaces each {n} with a field for gap n. A list answer such as "red;green;blue;2" is split at
// ';', and all parts but the last become entries, each passed through QaSource::GapListEntry and
// joined with "::"; other kinds give a text field, e.g. "<qatext 1::20>" for gap 1 with width 20.
QString CGapTextQA::ExpandGapText() const
{
    QString copy = gapText;
    for (qsizetype i = 0; i < gaps.size(); ++i) {
        const CItemGapTextQA& gap = gaps[i];
        QString replacement;
        if (gap.kind == CItemGapTextQA::List) {
            const CLineParser parts(gap.answer, u';');
            QStringList entries;
            for (qsizetype p = 0; p + 1 < parts.size(); ++p)
                entries.append(QaSource::GapListEntry(parts.GetString(p)));
            replacement = QStringLiteral("<qaGapList %1><qaGapSel ").arg(i + 1) + entries.join(QLatin1String("::"))
                + u'>';
        } else {
            replacement = QStringLiteral("<qatext %1::%2>").arg(i + 1).arg(gap.width);
        }
        copy.replace(QStringLiteral("{%1}").arg(i + 1), replacement);
    }
    return copy;
}

void CGapTextQA::WriteSource(QString& out) const
{
    using QaSource::Place;
    // The source is the tag line, the text, the hint and the expanded gap text, each of the first
    // three ended by " |" and a line break.
    out += QLatin1String("\r\n@qagapform ") + ident + QLatin1String(" |\r\n");
    out += QaSource::Text(text, Place::LineStart) + QLatin1String(" |\r\n");
    out += QaSource::Text(hint, Place::LineStart) + QLatin1String(" |\r\n");
    out += QaSource::Text(ExpandGapText(), Place::LineStart) + QLatin1String("\r\n");
}

// Returns false only when the page has no form. Fields named ident_G<n> with n from 1 to the gap
// count go to slot n: the first one wins, unless a later one is answered and the slot's record is
// not. Other fields fill the empty slots in page order, and slots still empty get a record with
// the expected name and an empty value, so exactly one record per gap is added, in gap order.
bool CGapTextQA::ReadAnswers(const HtmlDocument& page, CResultQA& result) const
{
    const HtmlElement form = FindFormElement(page);
    if (form.isNull())
        return false;
    const QString prefix = ident + QLatin1String("_G");
    std::vector<std::optional<CResultRec>> byGap(size_t(gaps.size()));
    std::vector<CResultRec> unnumbered;
    for (const HtmlElement& element : form.formElements()) {
        CResultRec record;
        if (!ReadAnswerElement(element, record))
            continue;
        bool numbered = false;
        // With ident "Q3", "Q3_G2" gives slot 2, while "Q3_Gx" or "Q3_G9" with fewer gaps is
        // treated as unnumbered.
        const qsizetype number = record.ident.startsWith(prefix) ? record.ident.mid(prefix.size()).toLongLong(&numbered) : 0;
        if (!numbered || number < 1 || number > gaps.size()) {
            unnumbered.push_back(record);
            continue;
        }
        std::optional<CResultRec>& slot = byGap[size_t(number - 1)];
        if (!slot || (!slot->answered && record.answered))
            slot = record;
    }
    size_t next = 0;
    for (size_t i = 0; i < byGap.size(); ++i) {
        if (!byGap[i])
            byGap[i] = next < unnumbered.size() ? unnumbered[next++] : CResultRec(prefix + QString::number(i + 1), QString());
        result.AddRec(*byGap[i]);
    }
    return true;
}

void CGapTextQA::CollectTexts(QStringList& texts) const
{
    CItemQA::CollectTexts(texts);
    CollectText(texts, gapText);
    for (const CItemGapTextQA& gap : gaps)
        CollectText(texts, gap.answer);
}

bool CGapTextQA::TranslateTexts(const QStringList& keys, const QStringList& values)
{
    bool last = CItemQA::TranslateTexts(keys, values);
    TranslateText(keys, values, gapText, last);
    for (CItemGapTextQA& gap : gaps)
        TranslateText(keys, values, gap.answer, last);
    return last;
}

// Returns an empty string for a number outside 1 to the gap count, an empty answer or an unknown
// kind. For example, gap 2 of kind Text with answer a"b gives CMP(2, "a""b"), and negate prefixes
// "~".
QString CGapTextQA::GetGapCondition(qsizetype number, bool negate) const
{
    if (number < 1 || number > gaps.size())
        return {};
    const CItemGapTextQA& gap = gaps[number - 1];
    if (gap.answer.isEmpty())
        return {};
    QString term;
    switch (gap.kind) {
    case CItemGapTextQA::Text:
        term = QStringLiteral("CMP(%1, \"%2\")").arg(number).arg(literalBody(gap.answer));
        break;
    case CItemGapTextQA::TextNoCase:
        term = QStringLiteral("CMPI(%1, \"%2\")").arg(number).arg(literalBody(gap.answer));
        break;
    case CItemGapTextQA::Number:
    case CItemGapTextQA::Expression:
        // Number and Expression answers are inserted as expression text, not as a string literal.
        term = u'(' + gap.answer + u')';
        break;
    case CItemGapTextQA::List: {
        const CLineParser parts(gap.answer, u';');
        // The last ';' part of a list answer is the right entry's number, so "red;green;2" gives
        // SEL(n, 2).
        term = QStringLiteral("SEL(%1, %2)").arg(number).arg(parts.GetInt(parts.size() - 1));
        break;
    }
    default:
        return {};
    }
    return negate ? u'~' + term : term;
}

bool CGapTextQA::BuildConditions()
{
    DeleteConditions();
    const qsizetype n = gaps.size();
    // With one gap or none an unanswered question gets #qafb005; with more, #qafb006, and
    // INCOMPLETE is added with the same feedback.
    AddCondition(QStringLiteral("UNANSWERED"), n < 2 ? QStringLiteral("#qafb005") : QStringLiteral("#qafb006"));
    if (n > 1)
        AddCondition(QStringLiteral("INCOMPLETE"), QStringLiteral("#qafb006"));
    QStringList numberChecks;
    QStringList terms;
    for (qsizetype i = 1; i <= n; ++i) {
        // Number gaps get a not-a-number check, joined with "|"; numeric gaps 1 and 3 give
        // "~NUM(1) | ~NUM(3)".
        if (gaps[i - 1].kind == CItemGapTextQA::Number)
            numberChecks.append(QStringLiteral("~NUM(%1)").arg(i));
        const QString term = GetGapCondition(i, false);
        if (!term.isEmpty())
            terms.append(term);
    }
    if (!numberChecks.isEmpty())
        AddCondition(numberChecks.join(QLatin1String(" | ")), QStringLiteral("#qafb020"));
    // The full-score condition requires every gap that has a term, e.g. CMP(1, "x") & SEL(2, 3);
    // gaps with an empty answer are left out.
    if (!terms.isEmpty())
        AddCondition(terms.join(QLatin1String(" & ")), QStringLiteral("#qafb500"), score);
    // In wizard mode 1 with several gaps, each gap with a term adds its own negated condition with
    // score 0; when at least one was added, no OTHER condition follows.
    if (wizardMode == 1 && n > 1) {
        bool any = false;
        for (qsizetype i = 1; i <= n; ++i) {
            const QString term = GetGapCondition(i, true);
            if (!term.isEmpty()) {
                AddCondition(term, QStringLiteral("#qafb310"), 0, true);
                any = true;
            }
        }
        if (any)
            return true;
    }
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
    return true;
}
