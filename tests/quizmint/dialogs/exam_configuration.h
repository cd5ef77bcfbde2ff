#pragma once

// An installation's configuration file for the exam dialogs: a course, a
// registered exam and two user groups.

#include "model/config/tessaly_settings_xml.h"

#include <QStringList>

inline const char* const kExamConfiguration = R"(<?xml version="1.0" encoding="UTF-8"?>
<Config version="100">
  <Courses><Course Name="Algebra" Title="Algebra" Location="c:\a"/></Courses>
  <Tests><Test Name="Midterm" Title="Midterm" Location="c:\m"/></Tests>
  <Groups>
    <Group Name="Class A"/>
    <Group Name="Class B"/>
  </Groups>
</Config>
)";

// The names of the exams registered for the group in the configuration file.
inline QStringList GroupExamNames(const QString& configPath, const QString& group)
{
    CTessalySettingsXml saved;
    if (!saved.LoadConfig(configPath))
        return {QStringLiteral("(the configuration does not load)")};
    CExamArray exams;
    saved.GetGroupExams(exams, group);
    QStringList names;
    for (int i = 0; i < exams.GetSize(); ++i)
        names << exams[i]->m_strName;
    return names;
}
