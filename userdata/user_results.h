#pragma once

// One learner's results summary as the results programs keep it: the time
// spent and the pages visited per course (from the history) and the scores
// read from every course's results archive.

#include "model/questions/course_score.h"
#include "userdata/user_data_base.h"

#include <QHash>
#include <QString>

#include <cstdint>

struct CourseInfo_t
{
    int64_t time = 0;  // seconds
    int32_t count = 0; // distinct pages
};

class CUserResults
{
public:
    // Empties the course map; count and total time become 0.
    void ResetHistory();
    // Adds a visit's seconds to a course (nothing for an empty id): its
    // count and the overall count rise by one.
    void AddCourseTime(const QString& courseId, int64_t seconds);
    // The same for several visits at once: their number and summed seconds.
    void AddCourseVisits(const QString& courseId, int32_t visits, int64_t seconds);
    // The course's values (0 when it has none), or the overall ones for an
    // empty id.
    int64_t GetTime(const QString& courseId = {}) const;
    int32_t GetCount(const QString& courseId = {}) const;

    int32_t m_nCount = 0;
    int64_t m_nTotalTime = 0;
    QHash<QString, CourseInfo_t> m_courses;
    // Course or exam id to its scores, filled by CollectCourseScores.
    CCourseScoreMap m_scores;
};
