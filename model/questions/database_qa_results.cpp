// The stored results of a question database and the scores computed from
// them: the results archive and XML, restoring answers into a page, maximum
// scores, statistics, grades and grade names.

#include "model/questions/database_qa.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/course_score.h"
#include "model/questions/grade_evaluator.h"
#include "model/questions/grade_scale.h"
#include "model/questions/score_statistics.h"
#include "platform/archive/archive.h"
#include "platform/html/html_dom.h"

#include <QIODevice>
#include <QStringList>

namespace {

// Outcomes in document order; a position in this list is the grade index that
// ComputeScoreStatistics sets and GetGradeNames names.
const QString kOutcomes = QStringLiteral("/questestinterop/outcomes/outcome");

bool isQuestion(const XmlNode& item)
{
    return XmlGetElementAttributeInt(item, QStringLiteral("type"), 0) != 0;
}

} // namespace

// Storing writes the entries in the map's order, sorted by ident. Loading builds a separate map
// and moves it in only at the end, so an archive that throws midway leaves no results at all.
void CDatabaseQA::SerializeResults(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(1);
        ar.WriteString(path);
        ar.WriteCount(uint32_t(results.size()));
        for (const auto& [ident, result] : results) {
            ar.WriteString(ident);
            ar.WriteObject(result.get());
        }
        return;
    }
    // Whatever happens, no result held before stays.
    DeleteResults();
    QString archivedPath;
    std::map<QString, std::unique_ptr<CResultQA>> loaded;
    // A later entry with the same ident replaces the earlier one.
    ReadResultEntries(ar, archivedPath, [&](const QString& ident, const std::shared_ptr<CResultQA>& result) {
        // The archive may refer to one object twice; each entry gets its own.
        if (result)
            loaded[ident] = std::make_unique<CResultQA>(*result);
        else
            loaded.erase(ident);
    });
    if (path.isEmpty())
        path = archivedPath;
    results = std::move(loaded);
}

void CDatabaseQA::ReadResultEntries(CArchive& ar, QString& archivedPath,
                                    const std::function<void(const QString&, const std::shared_ptr<CResultQA>&)>& entry)
{
    // The format number is not tested: every archive written so far is 1.
    ar.ReadInt32();
    archivedPath = ar.ReadString();
    // The registry is set before the first object is read, so the entries' result objects are
    // created through it.
    ar.SetClassRegistry(&ResultClassRegistry());
    const uint32_t count = ar.ReadCount();
    // Each entry holds at least an empty ident (one byte) and an object tag (two).
    ar.CheckCount(count, 3);
    for (uint32_t i = 0; i < count; ++i) {
        const QString ident = ar.ReadString();
        entry(ident, ar.ReadObjectOf<CResultQA>());
    }
}

// Only CArchiveException is caught; after such a failure the database holds no results, because
// SerializeResults cleared them first.
bool CDatabaseQA::LoadResultsFromStream(QIODevice& stream, QString* error)
{
    try {
        CArchive ar(&stream, CArchive::load);
        SerializeResults(ar);
        return true;
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool CDatabaseQA::StoreResultsToStream(QIODevice& stream, QString* error) const
{
    try {
        CArchive ar(&stream, CArchive::store);
        // SerializeResults only reads members when the archive stores, so the constant database is
        // not changed.
        const_cast<CDatabaseQA*>(this)->SerializeResults(ar);
        return true;
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

XmlNode CDatabaseQA::AppendResultsXml(const XmlNode& parent) const
{
    // The element is made in the parent's document and attached before the results add their
    // children, one per result in ident order.
    const XmlElement score = XmlCreateElement(XmlGetOwnerDocument(parent), QStringLiteral("score"));
    XmlSetElementAttribute(score, QStringLiteral("src"), path);
    XmlAppendChild(parent, score);
    for (const auto& entry : results)
        entry.second->SaveXml(score);
    return score;
}

QString CDatabaseQA::GetResultsXml() const
{
    // A separate document: the declaration first, then the "score" element as its only other
    // child.
    XmlDocument xml;
    XmlCreateDocument(xml);
    XmlSetProperty(xml, QStringLiteral("SelectionLanguage"), QStringLiteral("XPath"));
    XmlNode instruction;
    CheckXmlResult(xml.createProcessingInstruction(QStringLiteral("xml"),
                                                   QStringLiteral("version=\"1.0\" encoding=\"utf-8\""), &instruction));
    XmlAppendChild(xml, instruction);
    AppendResultsXml(xml);
    return XmlGetXml(xml);
}

// Results held before are kept unless an item has the same ident, and the path is replaced even
// when "src" is missing. The key is the ident the result read for itself.
void CDatabaseQA::ReadResultsXml(const XmlNode& score)
{
    path = XmlGetAttribute(score, QStringLiteral("src"));
    const XmlNodeList items = XmlSelectNodes(score, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        auto result = std::make_unique<CResultQA>();
        result->ReadXml(XmlGetItem(items, i));
        const QString ident = result->itemIdent;
        results[ident] = std::move(result);
    }
}

// Forms are handled in page order; a null form stops with false after the earlier forms were
// already filled. A form without a name, without a question of that ident, or without a stored
// result is left as it is.
bool CDatabaseQA::RestoreForms(const HtmlDocument& page)
{
    if (document.isNull() && !LoadFromPage(page, nullptr))
        return false;
    for (const HtmlElement& form : page.forms()) {
        if (form.isNull())
            return false;
        const QString name = form.name();
        if (name.isEmpty())
            continue;
        const std::unique_ptr<CItemQA> item = CreateItem(name);
        if (!item)
            continue;
        if (const CResultQA* result = FindResult(name))
            item->ShowAnswers(page, *result);
    }
    return true;
}

// The hash is not cleared. Groups are skipped and a missing "score" counts 0, so questions scoring
// 5 and 3 under one group give 8. An ident seen twice keeps the later maximum in the hash, but
// both are added to the sum.
int32_t CDatabaseQA::CollectMaxScores(QHash<QString, int32_t>& maxScores) const
{
    int32_t sum = 0;
    const XmlNodeList items = XmlSelectNodes(document, QStringLiteral("//item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        if (!isQuestion(item))
            continue;
        const int32_t maximum = XmlGetElementAttributeInt(item, QStringLiteral("score"), 0);
        maxScores.insert(XmlGetAttribute(item, QStringLiteral("ident")), maximum);
        SaturatingAdd(sum, maximum);
    }
    return sum;
}

// The counts are added to what the record already holds. Each question lands in exactly one of
// full, partial and zero: an unanswered one has 0 points, so it counts as zero, or as full when
// its maximum is 0; 2 points of 4 count as partial.
void CDatabaseQA::ComputeScoreStatistics(const CCourseScore* courseScore, CScoreStatistics& s) const
{
    if (courseScore) {
        s.notRated = false;
        const XmlNodeList items = XmlSelectNodes(document, QStringLiteral("//item"));
        for (int32_t i = 0; i < XmlGetLength(items); ++i) {
            const XmlNode item = XmlGetItem(items, i);
            if (!isQuestion(item))
                continue;
            ++s.questions;
            const int32_t maximum = XmlGetElementAttributeInt(item, QStringLiteral("score"), 0);
            SaturatingAdd(s.maxScore, maximum);
            int32_t points = 0;
            if (const CQuestionScore* question = courseScore->Find(XmlGetAttribute(item, QStringLiteral("ident")))) {
                points = question->points;
                ++s.answered;
                if (question->attempts > 1)
                    ++s.repeated;
                SaturatingAdd(s.maxAnsweredScore, maximum);
            } else {
                ++s.unanswered;
            }
            SaturatingAdd(s.score, points);
            if (points == maximum)
                ++s.full;
            else if (points != 0)
                ++s.partial;
            else
                ++s.zero;
        }
    }

    // Outcomes are tried in order, also without a course score, and the first whose condition
    // holds sets the grade. When none holds, the grade fields keep their former values.
    const XmlNodeList outcomes = XmlSelectNodes(document, kOutcomes);
    const int32_t outcomeCount = XmlGetLength(outcomes);
    if (outcomeCount > 0) {
        CGradeEvaluator evaluator;
        for (int32_t i = 0; i < outcomeCount; ++i) {
            const XmlNode outcome = XmlGetItem(outcomes, i);
            evaluator.SetText(XmlGetAttribute(outcome, QStringLiteral("condition")));
            if (evaluator.Evaluate(s)) {
                s.gradeText = XmlGetAttribute(outcome, QStringLiteral("rating"));
                s.gradeIndex = i;
                return;
            }
        }
        return;
    }
    // Index 0 and the not-rated name match the first entry that GetGradeNames lists when there are
    // no outcomes.
    if (!courseScore) {
        s.gradeIndex = 0;
        s.gradeText = GradeScale::NotRatedName();
        return;
    }
    // For example, a band with index 2, lower 50 and upper 69 gives the text "2 (50%-69%)".
    const GradeScale::Band& band = GradeScale::BandFor(s.score, s.maxScore);
    s.gradeIndex = band.index;
    s.gradeText = QStringLiteral("%1 (%2%-%3%)").arg(band.index).arg(band.lower).arg(band.upper);
}

void CDatabaseQA::GetGradeNames(QStringList& names) const
{
    names.clear();
    const XmlNodeList outcomes = XmlSelectNodes(document, kOutcomes);
    for (int32_t i = 0; i < XmlGetLength(outcomes); ++i)
        names.append(XmlGetAttribute(XmlGetItem(outcomes, i), QStringLiteral("rating")));
    if (!names.isEmpty())
        return;
    // Without outcomes the not-rated name comes first, at index 0. Each band is written like "2
    // (50-69%)" for index 2, lower 50 and upper 69.
    names.append(GradeScale::NotRatedName());
    for (const GradeScale::Band& band : GradeScale::kBands)
        names.append(QStringLiteral("%1 (%2-%3%)").arg(band.index).arg(band.lower).arg(band.upper));
}
