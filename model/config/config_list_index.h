#pragma once

// The course and group elements of a loaded configuration document by name,
// so that a registration finds its group, and a new course its place, without
// a query over the whole list: the cost of one registration does not grow
// with the entries already there.
//
// Built from the document at the first question and again whenever the
// document's root changed (a reload, a replaced document). The owner tells it
// of every course element it inserts, and resets it when it removes elements.
// An entry whose element no longer carries its name (the tree was changed
// behind the index) rebuilds the index.

#include "framework/xml/xml_dom.h"

#include <QHash>
#include <QString>

#include <map>

class CConfigListIndex
{
public:
    void Reset();

    // The first "/Config/Courses/Course" with exactly that "Name"; null when none.
    XmlElement FindCourse(const XmlDocument& document, const QString& name);
    // The first "Config/Groups/Group" with exactly that "Name"; null when none.
    XmlElement FindGroup(const XmlDocument& document, const QString& name);

    // Inserts a new "Course" element of that name where CCourse::SaveXml puts
    // one (before the first course whose name is greater, else last) and
    // remembers it. False, with the tree unchanged, when the index cannot tell
    // the place: no "Courses" element or more than one, or courses that are
    // not in name order. The caller then writes through CCourse::SaveXml and
    // resets the index.
    bool InsertCourse(const XmlDocument& document, const QString& name, const XmlElement& element);

private:
    void ensureBuilt(const XmlDocument& document);
    void build(const XmlDocument& document);
    // What the lookup finds when its element still carries the name;
    // otherwise the index is rebuilt and asked once more.
    template <typename Lookup>
    XmlElement checkedFind(const XmlDocument& document, const QString& name, Lookup lookup);

    bool m_built = false;
    XmlNode m_root;
    // The one "Courses" element, when new courses can be placed from the index.
    XmlNode m_coursesParent;
    bool m_coursesInOrder = false;
    std::map<QString, XmlElement> m_courses;
    QHash<QString, XmlElement> m_groups;
};
