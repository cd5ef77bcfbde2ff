/*
 * In-memory CTessalySettings for tests: course and group lists are rebuilt from the public vectors
 * on each read, and GetCourseNames returns the categories list whatever filter is given. The write
 * methods append a line to log before returning the opposite of writesFail, so a test can check
 * both the order of calls and the handling of failures. AddGroupExam is the only write that is not
 * logged.
 */
#pragma once

// A configuration back end of the tests' own: courses, groups and categories
// held in memory, every change logged in call order, and switches that make
// the course list unreadable or every write fail.

#include "model/config/tessaly_settings.h"

#include <QStringList>

#include <utility>
#include <vector>

class FakeSettings final : public CTessalySettings
{
public:
    struct Course
    {
        QString name;
        QString title;
        QString location; // folder with a trailing "/"
    };

    std::vector<Course> courses;
    QStringList groups;
    QStringList categories;
    // Affects only GetGroupCourses, which then returns false without adding a course.
    bool listFails = false;
    bool writesFail = false;
    QStringList log;
    // Points at a flag owned by the test; left null, Close does nothing.
    bool* closed = nullptr; // set when Close is called

    void GetCourseNames(QStringList& names, const std::optional<QString>&) override { names = categories; }
    bool GetGroupCourses(CCourseArray& out, const std::optional<QString>&) override
    {
        if (listFails)
            return false;
        for (const Course& c : courses) {
            // out is not cleared first, so each call appends new courses after what it already
            // holds.
            auto* course = new CCourse;
            course->m_strName = c.name;
            course->m_strTitle = c.title;
            course->m_strLocation = c.location;
            out.Add(course);
        }
        return true;
    }
    void GetGroupExams(CExamArray&, const std::optional<QString>&) override {}
    void GetGroups(CUserGroupArray& out) override
    {
        for (const QString& g : groups) {
            auto* group = new CUserGroup;
            group->m_strName = g;
            out.Add(group);
        }
    }
    void GetUsers(CUserArray&, bool) override {}
    bool SaveCourse(const QString& name, const QString& title, const QString& group, int32_t toolset,
                    const QString& location) override
    {
        // Logged as, for example, "SaveCourse c|Title|g|2|/course/": the first arg fills %1 to %3,
        // the next two fill the toolset and location.
        log << QStringLiteral("SaveCourse %1|%2|%3|%4|%5").arg(name, title, group).arg(toolset).arg(location);
        return !writesFail;
    }
    bool RemoveCourse(const QString& name) override
    {
        log << QStringLiteral("RemoveCourse ") + name;
        return !writesFail;
    }
    bool AddGroupCourse(const QString& course, const QString& group) override
    {
        log << QStringLiteral("AddGroupCourse %1|%2").arg(course, group);
        return !writesFail;
    }
    bool AddGroupExam(const QString&, const QString&) override { return !writesFail; }
    bool Save() override
    {
        log << QStringLiteral("Save");
        return !writesFail;
    }
    void Close() override
    {
        if (closed)
            *closed = true;
    }
};
