#pragma once

// A user of the installation ("User" under "/Config/Users"). The
// configuration file supplies the login name, first and last name, group and
// user folder; the user-data store fills the rest.

#include "framework/xml/xml_dom.h"
#include "model/config/ptr_array.h"

#include <QString>

class CUser
{
public:
    CUser() = default;

    // False for a null element; otherwise reads "LoginName", "FirstName",
    // "LastName", "MemberOf" and "UserPath" (empty when absent).
    bool ReadXml(const XmlElement& element);

    QString m_strLoginName;
    QString m_strPassword;    // kept by the user-data store
    QString m_strFirstName;
    QString m_strLastName;
    QString m_strMemberOf;    // the user's group
    QString m_strUserPath;
    QString m_strLastBook;    // the last opened course, kept by the user-data store
    bool m_bTestMode = false;
    bool m_bGroupSelect = true;
    bool m_bTeamwork = false;
};

class CUserArray : public CPtrArray<CUser>
{
public:
    explicit CUserArray(bool owning = true) : CPtrArray<CUser>(owning) {}

    // One user per "Config/Users/User": by login name, or with the flag by
    // last name. A user refused by the placement is dropped. True.
    bool LoadXml(const XmlDocument& document, bool byLastName);

    // Before the first user whose login name is greater ignoring case, else
    // at the end; -1, without taking the user, when the login name is there
    // (ignoring case).
    qsizetype InsertSorted(CUser* user);
    // From the start index on, before the first user whose last name is
    // greater ignoring case (no duplicate test); when there is none, as
    // InsertSorted.
    qsizetype InsertSortedByLastName(CUser* user, qsizetype start);
};
