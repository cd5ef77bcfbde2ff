#pragma once

// A window of Quizmint that keeps part of the project and writes it into the
// project file, or reads it back, in its place in the file: the exam list
// its rows, the main frame the pool tree's filter.

class CArchive;

class IExamSection
{
public:
    virtual ~IExamSection() = default;
    virtual void SerializeSection(CArchive& ar) = 0;
};
