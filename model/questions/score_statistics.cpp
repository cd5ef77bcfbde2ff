#include "model/questions/score_statistics.h"

// Sums each count with saturation, so totals stop at the int32 limits. It marks the totals rated
// and counts the record; working time is added unclamped.
void CScoreTotals::Add(const CScoreStatistics& s)
{
    notRated = false;
    SaturatingAdd(questions, s.questions);
    SaturatingAdd(maxScore, s.maxScore);
    SaturatingAdd(full, s.full);
    SaturatingAdd(partial, s.partial);
    SaturatingAdd(zero, s.zero);
    SaturatingAdd(answered, s.answered);
    SaturatingAdd(unanswered, s.unanswered);
    SaturatingAdd(repeated, s.repeated);
    SaturatingAdd(score, s.score);
    SaturatingAdd(maxAnsweredScore, s.maxAnsweredScore);
    workingTime += s.workingTime;
    ++added;
}
