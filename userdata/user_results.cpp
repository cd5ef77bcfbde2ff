/*
 * Keeps each course's seconds and visit count beside overall totals that every add raises
 * together, so the totals stay the sums over the courses; an empty id is skipped when adding and
 * means the totals when reading.
 */
#include "userdata/user_results.h"

void CUserResults::ResetHistory()
{
    m_courses.clear();
    m_nCount = 0;
    m_nTotalTime = 0;
}

void CUserResults::AddCourseTime(const QString& courseId, int64_t seconds)
{
    AddCourseVisits(courseId, 1, seconds);
}

void CUserResults::AddCourseVisits(const QString& courseId, int32_t visits, int64_t seconds)
{
    if (courseId.isEmpty())
        return;
    // operator[] makes a zeroed entry on a course's first visit.
    CourseInfo_t& info = m_courses[courseId];
    info.time += seconds;
    info.count += visits;
    m_nCount += visits;
    m_nTotalTime += seconds;
}

int64_t CUserResults::GetTime(const QString& courseId) const
{
    if (courseId.isEmpty())
        return m_nTotalTime;
    // value() gives a zeroed record for an unknown course without adding one.
    return m_courses.value(courseId).time;
}

int32_t CUserResults::GetCount(const QString& courseId) const
{
    if (courseId.isEmpty())
        return m_nCount;
    return m_courses.value(courseId).count;
}
