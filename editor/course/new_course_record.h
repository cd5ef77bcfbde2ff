#pragma once

// What the new-course and the installation package wizards collect: the
// project metadata, the installation's configuration and its back end, the
// registered courses whose manifest is still there, the choices of the pages
// and a course identifier that no registered course uses. One record per
// wizard run; it owns its back end.

#include "model/config/content_array.h"
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings.h"
#include "model/course/project_info.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CNewCourseRecord
{
public:
    // A millisecond tick cut to 32 bits; the default is a steady clock.
    using TickSource = std::function<uint32_t()>;
    static uint32_t SteadyTickCount();

    enum ProjectType : int32_t { NewCourse = 0, ExistingCourse = 1 };
    enum CreationMode : int32_t { EmptyCourse = 0, CopyTemplates = 1, CopyCourse = 2 };

    // The initial values only; nothing is read yet.
    CNewCourseRecord();
    ~CNewCourseRecord();
    CNewCourseRecord(const CNewCourseRecord&) = delete;
    CNewCourseRecord& operator=(const CNewCourseRecord&) = delete;

    // Loads the installation's configuration (its default place when the path
    // is empty), makes its back end and reads the courses. False when the
    // configuration is writable but no back end can be made: the command
    // that runs the wizard then ends before any page is shown.
    bool LoadConfiguration(const QString& path = QString());
    // The same from a configuration already loaded (or not) and its back end:
    // the writable flag, the courses whose manifest exists, the register
    // default and, when the configuration is writable, a course identifier
    // "<language>_<tick in 8 hex digits>" that no registered course has,
    // whatever the case.
    bool Initialize(bool configLoaded, bool writable, std::unique_ptr<CTessalySettings> settings,
                    const TickSource& tick = SteadyTickCount);

    // Whether a course of the array has the name, whatever the case.
    bool IsCourseIdInUse(const QString& id) const;
    CTessalySettings* GetSettings() const { return m_settings.get(); }
    bool IsConfigLoaded() const { return m_configLoaded; }
    // Settings present and configuration document loaded: what registration
    // and the category lists need.
    bool CanRegister() const { return m_configWritable && m_settings && m_configLoaded; }

    CProjectInfo m_projectInfo;
    CTessalyConfig m_config;
    CCourseArray m_courses{true};
    int32_t m_projectType = NewCourse;
    QString m_destinationFolder;
    int32_t m_creationMode = CopyTemplates;
    int32_t m_templateIndex = 0;
    QString m_courseFile;
    bool m_configWritable = false;
    bool m_register = false;
    QString m_courseId;
    QString m_category;
    bool m_registerAsExam = false; // exchanged by the package wizard, used by nothing
    QStringList m_groups;

private:
    std::unique_ptr<CTessalySettings> m_settings;
    bool m_configLoaded = false;
};
