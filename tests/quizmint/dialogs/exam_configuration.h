#pragma once

// An installation's configuration file for the exam dialogs: a course, a
// registered exam and two user groups.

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
