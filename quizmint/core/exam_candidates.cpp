/*
 * Draws random exams from a list of candidate questions. DrawRandomExam takes candidates one at a
 * time through CCandidateList::Draw, either up to a count or, by duration, loading each
 * candidate's pool into the shared CDatabaseQA to read its duration. ForEachChosenQuestion later
 * walks the chosen list with the same pool object to hand elements on. In both loops the loaded
 * flag lets consecutive candidates of one pool skip reloading.
 */
#include "quizmint/core/exam_candidates.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "quizmint/core/exam_random.h"
#include "quizmint/core/quizmint_text.h"

#include <QSet>

#include <stdexcept>

namespace {

// The pool of the candidate, loaded unless it is the one loaded last.
bool loadPool(CDatabaseQA& pool, const CExamCandidate& candidate, bool& loaded)
{
    // The pool is reused only when the last load succeeded and the path matches; a failed load
    // clears loaded, so the next candidate of that pool tries again.
    if (loaded && pool.path == candidate.poolPath)
        return true;
    loaded = pool.Load(candidate.poolPath);
    return loaded;
}

XmlNode questionOf(const CDatabaseQA& pool, const CExamCandidate& candidate)
{
    const XmlNode element = pool.SelectItem(candidate.ident);
    if (element.isNull())
        throw std::invalid_argument("a pool entry's question is no longer in its pool");
    return element;
}

} // namespace

std::optional<CExamCandidate> CCandidateList::Draw()
{
    if (m_candidates.empty())
        return std::nullopt;
    // The index comes from CExamRandom::Uniform over the current size; erasing shifts the later
    // candidates down, which keeps their order at a cost linear in the list length.
    const auto at = ptrdiff_t(CExamRandom::Uniform(uint32_t(m_candidates.size())));
    CExamCandidate drawn = std::move(m_candidates[size_t(at)]);
    m_candidates.erase(m_candidates.begin() + at);
    return drawn;
}

void CCandidateList::RemoveQuestionsOf(const std::vector<CExamRow>& rows)
{
    // A newline joins pool path and ident into one key, so the same ident in two pools stays
    // distinct: "a.xml\nQ1" and "b.xml\nQ1".
    QSet<QString> taken;
    for (const CExamRow& row : rows) {
        for (const QString& ident : row.idents)
            taken.insert(row.poolPath + u'\n' + ident);
    }
    std::erase_if(m_candidates, [&](const CExamCandidate& candidate) {
        return taken.contains(candidate.poolPath + u'\n' + candidate.ident);
    });
}

RandomExamDraw DrawRandomExam(CCandidateList& candidates, const RandomExamRequest& request, CDatabaseQA& pool)
{
    RandomExamDraw draw;
    if (request.mode == RandomExamRequest::ByNumber) {
        // A negative number counts as 0, which is met at once: the outcome is Enough with nothing
        // chosen.
        const auto wanted = size_t(std::max(request.number, 0));
        while (draw.chosen.size() < wanted) {
            std::optional<CExamCandidate> next = candidates.Draw();
            // Running out leaves the outcome NotEnough with the questions drawn so far; drawn
            // candidates are gone from the list either way.
            if (!next)
                return draw;
            draw.chosen.push_back(std::move(*next));
        }
        draw.outcome = RandomExamDraw::Enough;
        return draw;
    }
    bool loaded = false;
    while (std::optional<CExamCandidate> next = candidates.Draw()) {
        if (!loadPool(pool, *next, loaded)) {
            draw.outcome = RandomExamDraw::PoolFailed;
            return draw;
        }
        uint32_t seconds = XmlGetAttributeUInt(questionOf(pool, *next), QStringLiteral("duration"), 0);
        if (seconds == 0)
            seconds = request.defaultSeconds;
        // A question with neither its own duration nor a default adds nothing and is dropped, not
        // chosen.
        if (seconds == 0)
            continue;
        draw.total += seconds;
        draw.chosen.push_back(std::move(*next));
        // The question that reaches the target is kept: with a duration of 600 and questions of
        // 240 and 400 seconds, the draw stops at 640 with two chosen.
        if (int64_t(draw.total) >= int64_t(request.duration)) {
            draw.outcome = RandomExamDraw::Enough;
            return draw;
        }
    }
    return draw;
}

bool ForEachChosenQuestion(const std::vector<CExamCandidate>& chosen, uint32_t defaultSeconds, CDatabaseQA& pool,
                           const std::function<void(const CDatabaseQA& pool, const XmlNode& element)>& append)
{
    // The same reuse of the last loaded pool as in DrawRandomExam, so a run of candidates from one
    // pool loads it once.
    bool loaded = false;
    for (const CExamCandidate& candidate : chosen) {
        if (!loadPool(pool, candidate, loaded))
            return false;
        const XmlNode element = questionOf(pool, candidate);
        // Only raises: a question at or above the default keeps its value, and with a default of 0
        // nothing changes.
        if (XmlGetAttributeUInt(element, QStringLiteral("duration"), 0) < defaultSeconds)
            XmlSetAttribute(element, QStringLiteral("duration"), QString::number(defaultSeconds));
        append(pool, element);
    }
    return true;
}

QString RandomExamShortfallText(const RandomExamRequest& request, const RandomExamDraw& draw, size_t candidateCount)
{
    const QString notEnough =
        QStringLiteral("The exam cannot be created, because not enough appropriate questions are available.\n\n");
    // By number, the count shown is the candidateCount the caller passes, not the size of the
    // draw.
    if (request.mode == RandomExamRequest::ByNumber)
        return QuizmintText(IDS_NOT_ENOUGH_NUMBER, notEnough + QStringLiteral("Only %1 questions can be chosen."))
            .arg(candidateCount);
    // The total is split into whole hours and leftover minutes, seconds dropped: 5430 seconds
    // gives 1 hour and 30 minutes.
    return QuizmintText(IDS_NOT_ENOUGH_DURATION,
                        notEnough + QStringLiteral("The maximum possible exam duration is %1 hours and %2 minutes."))
        .arg(QString::number(draw.total / 3600), QString::number(draw.total / 60 % 60));
}
