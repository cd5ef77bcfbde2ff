#include "userdata/user_results.h"

void CUserResults::ResetHistory()
{
    m_courses.clear();
    m_nCount = 0;
    m_nTotalTime = 0;
}

void CUserResults::AddCourseTime(const QString& courseId, int64_t seconds)
{
    if (courseId.isEmpty())
        return;
    CourseInfo_t& info = m_courses[courseId];
    info.time += seconds;
    info.count += 1;
    m_nCount += 1;
    m_nTotalTime += seconds;
}

int64_t CUserResults::GetTime(const QString& courseId) const
{
    if (courseId.isEmpty())
        return m_nTotalTime;
    return m_courses.value(courseId).time;
}

int32_t CUserResults::GetCount(const QString& courseId) const
{
    if (courseId.isEmpty())
        return m_nCount;
    return m_courses.value(courseId).count;
}
