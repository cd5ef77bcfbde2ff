#pragma once

// A group of users ("Group" under "Config/Groups") with the courses and
// exams registered for it.

#include "framework/xml/xml_dom.h"
#include "model/config/ptr_array.h"

#include <QString>
#include <QStringList>

class CUserGroup
{
public:
    CUserGroup() = default;

    // False for a null element; otherwise "Name", "Description", the flags
    // "TestMode", "NoGroupSelect" and "Teamwork" ("true", "false" or a
    // number), "AltLangFolder", and the "Name" of every child of
    // "RegCourses" and of "RegTests" (each text once, in document order).
    bool ReadXml(const XmlElement& element);
    // The group's name becomes the name; then its element is read.
    bool LoadByName(const XmlDocument& document, const QString& name);
    // Replaces the group's element in "Config/Groups" by a new one at the
    // end. Throws CComException when the document refuses a change. True.
    bool SaveXml(const XmlDocument& document) const;
    // Writes one registration into the group's element where it stands,
    // leaving its other children and attributes as they are: a new
    // "RegCourse" ("RegTest" when exam) goes before the child naming the
    // registration that follows it in the group's list, else last in
    // "RegCourses" ("RegTests"), which is made when missing. The name must be
    // registered in the record already. Throws CComException when the
    // document refuses a change.
    void SaveRegistrationXml(const XmlDocument& document, const XmlElement& element, const QString& name,
                             bool exam) const;
    // Removes every child of the element's "RegCourses" ("RegTests") whose
    // "Name" is the name; nothing for a null element.
    static void RemoveRegistrationXml(const XmlElement& element, const QString& name, bool exam);

    // "Description (Name)", or the name when there is no description.
    QString GetDisplayName() const;
    // Adds the name in order (UTF-16 code units), once.
    void RegisterCourse(const QString& name);
    void RegisterExam(const QString& name);
    bool IsCourseRegistered(const QString& name) const;
    bool IsExamRegistered(const QString& name) const;
    // Removes the first registration of exactly that name.
    void UnregisterCourse(const QString& name);
    void UnregisterExam(const QString& name);

    QString m_strName;
    QString m_strDescription;
    bool m_bTestMode = false;
    QString m_strAltLangFolder;
    bool m_bNoGroupSelect = false;
    bool m_bTeamwork = false;
    QStringList m_arrRegCourses;
    QStringList m_arrRegTests;
};

// Always owns its groups.
class CUserGroupArray : public CPtrArray<CUserGroup>
{
public:
    CUserGroupArray() : CPtrArray<CUserGroup>(true) {}

    // Before the first group whose name is greater ignoring case, else at the
    // end; -1, without taking the group, when a group of exactly that name is there.
    qsizetype InsertSorted(CUserGroup* group);
    // One group per "Config/Groups/Group", in name order; a refused group is
    // dropped. False when an element cannot be read.
    bool LoadXml(const XmlDocument& document);
    // Rewrites "Config/Groups" from the array, in array order. True.
    bool SaveXml(const XmlDocument& document) const;

    // Adds the name, in order (UTF-16 code units) and once, to the group of
    // exactly that name; false when there is no such group. The document is
    // not changed.
    bool RegisterCourse(const QString& courseName, const QString& groupName);
    bool RegisterExam(const QString& examName, const QString& groupName);
    // Removes, in every group, the first registered course of exactly that name.
    void UnregisterCourse(const QString& courseName);

    CUserGroup* FindByName(const QString& name) const;
    // Whether a group of exactly that name exists.
    bool Contains(const QString& name) const { return FindByName(name) != nullptr; }
    // A new group of that name, before the first whose name is greater
    // (UTF-16 code units); -1 when a group of exactly that name exists.
    qsizetype AddGroup(const QString& name);
};
