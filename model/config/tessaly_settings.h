#pragma once

// The one interface through which the programs read and change the
// installation's lists of courses, exams, user groups and users, wherever
// they live (the configuration file or an SQL database). Made by
// CTessalyConfig::CreateSettings; the caller saves, closes and deletes it.
// The arrays passed in are the caller's; the operations add to them
// (GetCourseNames, and the SQL back end's GetGroups and GetUsers, empty
// them first). A group given as none means every group.

#include "model/config/content_array.h"
#include "model/config/user.h"
#include "model/config/user_group.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class CTessalySettings
{
public:
    virtual ~CTessalySettings() = default;

    // The distinct group labels of the group's courses (of all courses, or
    // of all registered courses on SQL, without a group), in course order.
    virtual void GetCourseNames(QStringList& names, const std::optional<QString>& group = std::nullopt) = 0;
    virtual bool GetGroupCourses(CCourseArray& courses, const std::optional<QString>& group = std::nullopt) = 0;
    virtual void GetGroupExams(CExamArray& exams, const std::optional<QString>& group = std::nullopt) = 0;
    virtual void GetGroups(CUserGroupArray& groups) = 0;
    virtual void GetUsers(CUserArray& users, bool byLastName) = 0;
    // Adds the course or updates the one of that name.
    virtual bool SaveCourse(const QString& name, const QString& title, const QString& group, int32_t toolset,
                            const QString& location) = 0;
    virtual bool RemoveCourse(const QString& name) = 0;
    virtual bool AddGroupCourse(const QString& courseName, const QString& groupName) = 0;
    virtual bool AddGroupExam(const QString& examName, const QString& groupName) = 0;
    virtual bool Save() = 0;
    virtual void Close() = 0;
};
