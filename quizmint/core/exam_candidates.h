#pragma once

// The random exam without windows: the question entries of the pool tree as
// candidates, drawn one at a time from the program's one generator, and the
// draw up to a duration or up to a number of questions.

#include "quizmint/core/exam_project_file.h"
#include "quizmint/core/random_exam_request.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CDatabaseQA;
class XmlNode;

// One question entry that the pool tree shows.
struct CExamCandidate
{
    QString poolPath;
    QString ident;
    const void* entry = nullptr; // the tree's entry, for the caller
};

class CCandidateList
{
public:
    void Clear() { m_candidates.clear(); }
    void Append(CExamCandidate candidate) { m_candidates.push_back(std::move(candidate)); }
    bool IsEmpty() const { return m_candidates.empty(); }
    size_t GetCount() const { return m_candidates.size(); }
    // A candidate chosen uniformly and taken out of the list (the others keep
    // their order); none when the list is empty.
    std::optional<CExamCandidate> Draw();
    // Takes out every candidate that a row already holds (the same ident of
    // the same pool), so that questions added to an exam are new to it.
    void RemoveQuestionsOf(const std::vector<CExamRow>& rows);

private:
    std::vector<CExamCandidate> m_candidates;
};

struct RandomExamDraw
{
    enum Outcome {
        Enough,
        NotEnough,
        PoolFailed // a pool did not load; its loader told the person
    };
    Outcome outcome = NotEnough;
    uint32_t total = 0; // seconds counted while drawing by duration
    std::vector<CExamCandidate> chosen;
};

// Draws from the candidates until the request is met or they run out. By
// duration, each drawn question's "duration" (0: the default seconds; both 0:
// skipped) is added, and the question that reaches the target stays chosen.
// The pool is the command's own database, loaded again whenever a
// candidate's pool differs from the last one loaded. A candidate whose ident
// is not in its pool throws std::invalid_argument.
RandomExamDraw DrawRandomExam(CCandidateList& candidates, const RandomExamRequest& request, CDatabaseQA& pool);

// What the person is told when the draw was not enough: by duration the
// longest exam possible in whole hours and minutes (750), by number how many
// questions there are (753).
QString RandomExamShortfallText(const RandomExamRequest& request, const RandomExamDraw& draw, size_t candidateCount);

// Hands each chosen question's element to the callback in draw order, its
// pool loaded as needed, its "duration" raised in the loaded pool (never in
// the file) to the default seconds. False when a pool did not load: the
// questions before it were handed over. An ident not in its pool throws
// std::invalid_argument.
bool ForEachChosenQuestion(const std::vector<CExamCandidate>& chosen, uint32_t defaultSeconds, CDatabaseQA& pool,
                           const std::function<void(const CDatabaseQA& pool, const XmlNode& element)>& append);
