#pragma once

// The scores of one learner's course against its question database, and
// their sums over several courses or learners.

#include <QString>

#include <cstdint>

// Adds without wrapping: sums of points read from files stay at the limits.
inline void SaturatingAdd(int32_t& sum, int64_t value)
{
    const int64_t total = int64_t(sum) + value;
    sum = int32_t(total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : total);
}

class CScoreStatistics
{
public:
    int32_t questions = 0;        // question items of the database
    int32_t maxScore = 0;         // sum of the questions' maximum points
    bool notRated = true;         // no course score was given
    int32_t full = 0;             // questions with points equal to their maximum
    int32_t partial = 0;          // non-zero points other than the maximum
    int32_t zero = 0;             // 0 points below a non-zero maximum
    int32_t answered = 0;         // questions with a record in the course score
    int32_t unanswered = 0;       // questions without one
    int32_t repeated = 0;         // answered with more than one attempt
    int32_t score = 0;            // sum of the recorded points
    int32_t maxAnsweredScore = 0; // sum of the maximum points of the answered questions
    int32_t added = 0;            // records summed into totals
    int32_t gradeIndex = -1;      // -1: no grade
    QString gradeText;
    int64_t workingTime = 0;      // seconds, filled by the caller
};

class CScoreTotals : public CScoreStatistics
{
public:
    // Adds the counts and the working time of one record and counts it;
    // grade index and text stay.
    void Add(const CScoreStatistics& statistics);
};
