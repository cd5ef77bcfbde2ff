#pragma once

#include "model/config/content.h"
#include "model/config/ptr_array.h"

#include <QString>

class CContentArray : public CPtrArray<CContent>
{
public:
    explicit CContentArray(bool owning) : CPtrArray<CContent>(owning) {}

    // Places the entry before the first whose name is greater (UTF-16 code
    // units), else at the end; -1, without taking the entry, when an entry
    // of exactly that name is there.
    qsizetype InsertSorted(CContent* entry);
    qsizetype AddContent(CContent* entry) { return Add(entry); }
    // The first entry whose name equals the text ignoring case, or null.
    CContent* FindByName(const QString& name) const;
    // The entry's manifest path; empty for an index outside the array.
    QString GetManifestPath(qsizetype index) const;
};

class CCourseArray : public CContentArray
{
public:
    explicit CCourseArray(bool owning = true) : CContentArray(owning) {}
    // One course per "/Config/Courses/Course", in name order; a course whose
    // name is already there is dropped. False when an element cannot be read.
    bool LoadXml(const XmlDocument& document);
    // Rewrites "/Config/Courses" from the array, in array order. True.
    bool SaveXml(const XmlDocument& document) const;
    // A new course holding only the name, placed as InsertSorted does; -1
    // when a course of exactly that name is there.
    qsizetype AddCourse(const QString& name);
};

class CExamArray : public CContentArray
{
public:
    explicit CExamArray(bool owning = true) : CContentArray(owning) {}
    // One exam per "/Config/Tests/Test", in document order; duplicates stay.
    bool LoadXml(const XmlDocument& document);
    // Rewrites "/Config/Tests" (made when missing) from the array, in array
    // order: "Name", "Title", "Group", "Location" and "Toolset" per "Test".
    // Throws CComException when the document refuses a change. True.
    bool SaveXml(const XmlDocument& document) const;
    qsizetype AddExam(const QString& name);
};
