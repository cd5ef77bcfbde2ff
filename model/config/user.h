#pragma once

// A user of the installation ("User" under "/Config/Users"). The
// configuration file supplies the login name, first and last name, group and
// user folder; the user-data store fills the rest.

#include "framework/xml/xml_dom.h"
#include "model/config/ptr_array.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CTessalyConfig;

class CUser
{
public:
    CUser() = default;

    // False for a null element; otherwise reads "LoginName", "FirstName",
    // "LastName", "MemberOf" and "UserPath" (empty when absent).
    bool ReadXml(const XmlElement& element);

    // The "/Config/Users/User" element whose "LoginName" equals the login
    // name ignoring case; null when there is none.
    static XmlElement SelectNode(const CTessalyConfig& config, const QString& loginName);
    // Reads the element of the record's login name; false when the user is
    // not registered.
    bool LoadByLogin(const CTessalyConfig& config);
    // The name for lists, by the name-display flags: 1 last name, 2 ", "
    // and first name, 4 (or nothing else to show) the login name, alone
    // with flags 4, else in square brackets.
    QString GetDisplayName(uint32_t flags) const;
    // Writes "LoginName", "FirstName", "LastName", "MemberOf" and "UserPath"
    // into the user's element (made when missing) and moves it to the end of
    // "/Config/Users"; false when the document has no such element.
    bool SaveXml(const CTessalyConfig& config) const;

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
    // Rewrites "/Config/Users" from the array, in array order. True.
    bool SaveXml(const CTessalyConfig& config) const;

    // The user of that login name ignoring case; null when none.
    CUser* FindByLogin(const QString& loginName) const;
    // A new user holding only the login name, placed as InsertSorted does;
    // -1 when the login name is there (ignoring case).
    qsizetype AddUser(const QString& loginName);

    // Before the first user whose login name is greater ignoring case, else
    // at the end; -1, without taking the user, when the login name is there
    // (ignoring case).
    qsizetype InsertSorted(CUser* user);
    // From the start index on, before the first user whose last name is
    // greater ignoring case (no duplicate test); when there is none, as
    // InsertSorted.
    qsizetype InsertSortedByLastName(CUser* user, qsizetype start);
};

// Places many users one after another exactly as InsertSorted (by login
// name) or InsertSortedByLastName(user, 0) would, without their quadratic
// cost: the entries are kept in blocks that know their greatest keys, so
// that finding the first greater entry skips whole blocks.
class CUserPlacement
{
public:
    // Starts from the array's users in their order.
    CUserPlacement(CUserArray& users, bool byLastName);
    ~CUserPlacement();
    CUserPlacement(const CUserPlacement&) = delete;
    CUserPlacement& operator=(const CUserPlacement&) = delete;

    // Takes the user over unless the placement drops it; false then.
    bool Place(std::unique_ptr<CUser> user);
    // Puts the users into the array in their final order.
    void Finish();

private:
    struct Entry;
    struct Block;
    void insert(size_t block, size_t at, Entry entry);
    // The block and position of the first entry whose key is greater (or
    // equal); the block count when there is none.
    std::pair<size_t, size_t> firstGreater(QString Entry::*key, const QString& value, bool orEqual) const;

    CUserArray& m_users;
    bool m_byLastName;
    std::vector<Block> m_blocks;
    std::vector<std::unique_ptr<CUser>> m_taken;
    bool m_finished = false;
};
