/*
 * Reads and writes users under /Config/Users and keeps CUserArray ordered by login name or by last
 * name, ignoring letter case. CUser maps its five file attributes to and from one element, and
 * every write goes through writeUser, which appends the element at the end of Users. Bulk loading
 * goes through CUserPlacement, which takes each user it reads and places it into blocks whose
 * greatest keys let searches skip ahead. Only in Finish does it write the final order back into
 * the array and give up ownership.
 */
#include "model/config/user.h"

#include "framework/xml/xml_helpers.h"
#include "model/config/tessaly_config.h"

#include <QHash>

#include <memory>

namespace {

const QString kUsers = QStringLiteral("/Config/Users");
const QString kUser = QStringLiteral("/Config/Users/User");
const QString kLoginName = QStringLiteral("LoginName");

// The user's attributes into the element, which then goes to the end of "Users".
void writeUser(const XmlDocument& document, const XmlNode& users, XmlElement element, const CUser& user)
{
    // A null element means the user has none yet, so one is made; a given element is reused.
    // Appending an element that is already under Users moves it, so the saved user ends up last.
    if (element.isNull())
        element = XmlCreateElement(document, QStringLiteral("User"));
    XmlSetElementAttribute(element, kLoginName, user.m_strLoginName);
    XmlSetElementAttribute(element, QStringLiteral("FirstName"), user.m_strFirstName);
    XmlSetElementAttribute(element, QStringLiteral("LastName"), user.m_strLastName);
    XmlSetElementAttribute(element, QStringLiteral("MemberOf"), user.m_strMemberOf);
    XmlSetElementAttribute(element, QStringLiteral("UserPath"), user.m_strUserPath);
    XmlAppendChild(users, element);
}

} // namespace

bool CUser::ReadXml(const XmlElement& element)
{
    if (element.isNull())
        return false;
    m_strLoginName = XmlGetElementAttribute(element, QStringLiteral("LoginName"));
    m_strFirstName = XmlGetElementAttribute(element, QStringLiteral("FirstName"));
    m_strLastName = XmlGetElementAttribute(element, QStringLiteral("LastName"));
    m_strMemberOf = XmlGetElementAttribute(element, QStringLiteral("MemberOf"));
    m_strUserPath = XmlGetElementAttribute(element, QStringLiteral("UserPath"));
    // Other fields, such as the password, keep their values.
    return true;
}

XmlElement CUser::SelectNode(const CTessalyConfig& config, const QString& loginName)
{
    const XmlNodeList elements = XmlSelectNodes(config.m_doc, kUser);
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        // When several elements differ only in letter case, the first in document order wins.
        if (XmlGetAttribute(element, kLoginName).compare(loginName, Qt::CaseInsensitive) == 0)
            return element;
    }
    return {};
}

bool CUser::LoadByLogin(const CTessalyConfig& config)
{
    // A login name not found in the file gives a null element, so ReadXml returns false and the
    // record stays unchanged.
    return ReadXml(SelectNode(config, m_strLoginName));
}

QString CUser::GetDisplayName(uint32_t flags) const
{
    QString text;
    // Example: last Smith, first Ann, login asmith. Flags 3 give "Smith, Ann", flags 7 give
    // "Smith, Ann [asmith]", flags 4 give "asmith", and flags 0 give "[asmith]" because the text
    // is still empty.
    if (flags & 1)
        text = m_strLastName;
    if (flags & 2) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += m_strFirstName;
    }
    if ((flags & 4) || text.isEmpty()) {
        // Only exactly 4 gives the bare login name; 4 combined with other bits, or an empty
        // result, adds it in brackets.
        if (flags == 4) {
            text = m_strLoginName;
        } else {
            if (!text.isEmpty())
                text += u' ';
            text += u'[' + m_strLoginName + u']';
        }
    }
    return text;
}

bool CUser::SaveXml(const CTessalyConfig& config) const
{
    const XmlNode users = XmlSelectSingleNode(config.m_doc, kUsers);
    if (users.isNull())
        return false;
    writeUser(config.m_doc, users, SelectNode(config, m_strLoginName), *this);
    return true;
}

bool CUserArray::SaveXml(const CTessalyConfig& config) const
{
    // Every User element is removed first. If there is no Users element, the result is still true
    // and no users are written.
    const XmlNodeList elements = XmlSelectNodes(config.m_doc, kUser);
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        XmlRemoveChild(XmlGetParentNode(element), element);
    }
    const XmlNode users = XmlSelectSingleNode(config.m_doc, kUsers);
    if (users.isNull())
        return true;
    // As CUser::SaveXml for each user: with the old elements gone, a user
    // reuses only the element written for an earlier user of its login name.
    QHash<QString, XmlElement> written;
    for (const CUser* user : *this) {
        // The case-folded login is the key, so logins that differ only in letter case share one
        // element.
        const QString key = user->m_strLoginName.toCaseFolded();
        XmlElement element = written.value(key);
        if (!element.isNull() && XmlGetParentNode(element).isNull())
            element = XmlElement();
        writeUser(config.m_doc, users, element, *user);
        // Only a newly made element is remembered; writeUser appended it, so it is the last child
        // of Users.
        if (element.isNull())
            written.insert(key, XmlGetLastChild(users));
    }
    return true;
}

CUser* CUserArray::FindByLogin(const QString& loginName) const
{
    for (CUser* user : *this) {
        if (user->m_strLoginName.compare(loginName, Qt::CaseInsensitive) == 0)
            return user;
    }
    return nullptr;
}

qsizetype CUserArray::AddUser(const QString& loginName)
{
    // The unique_ptr deletes the user if InsertSorted still refuses it.
    if (FindByLogin(loginName))
        return -1;
    auto user = std::make_unique<CUser>();
    user->m_strLoginName = loginName;
    const qsizetype at = InsertSorted(user.get());
    if (at >= 0)
        user.release();
    return at;
}

qsizetype CUserArray::InsertSorted(CUser* user)
{
    // The scan stops at the first greater login. An equal login met before that refuses the user,
    // which catches every duplicate when the array is sorted by login.
    qsizetype at = GetSize();
    for (qsizetype i = 0; i < GetSize(); ++i) {
        const int order = GetAt(i)->m_strLoginName.compare(user->m_strLoginName, Qt::CaseInsensitive);
        if (order == 0)
            return -1;
        if (order > 0) {
            at = i;
            break;
        }
    }
    InsertAt(at, user);
    return at;
}

qsizetype CUserArray::InsertSortedByLastName(CUser* user, qsizetype start)
{
    // A negative start counts as 0. Equal last names are passed, so the user goes after them. With
    // no greater last name the login rule decides from index 0 and may give -1.
    for (qsizetype i = qMax<qsizetype>(start, 0); i < GetSize(); ++i) {
        if (GetAt(i)->m_strLastName.compare(user->m_strLastName, Qt::CaseInsensitive) > 0) {
            InsertAt(i, user);
            return i;
        }
    }
    return InsertSorted(user);
}

bool CUserArray::LoadXml(const XmlDocument& document, bool byLastName)
{
    const XmlNodeList elements = XmlSelectNodes(document, QStringLiteral("Config/Users/User"));
    CUserPlacement placement(*this, byLastName);
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        auto user = std::make_unique<CUser>();
        user->ReadXml(XmlGetItem(elements, i));
        // Place either keeps the user or, when it refuses, deletes it as its parameter goes out of
        // scope.
        placement.Place(std::move(user));
    }
    // Until Finish the array still holds only its earlier users.
    placement.Finish();
    return true;
}

// ---------------------------------------------------------------- CUserPlacement

namespace {
// Entries per block before it is split in two.
constexpr size_t kBlockSize = 128;
} // namespace

struct CUserPlacement::Entry
{
    CUser* user;
    QString login; // case-folded: ordinal order is the order ignoring case
    QString last;
};

struct CUserPlacement::Block
{
    std::vector<Entry> entries;
    // The greatest keys of the entries, which firstGreater uses to skip blocks in which no entry
    // can pass.
    QString maxLogin;
    QString maxLast;

    // Recomputed from scratch after a split, since the old maxima do not show which half held
    // them.
    void renewMaxima()
    {
        maxLogin.clear();
        maxLast.clear();
        for (const Entry& e : entries) {
            maxLogin = std::max(maxLogin, e.login);
            maxLast = std::max(maxLast, e.last);
        }
    }
};

CUserPlacement::CUserPlacement(CUserArray& users, bool byLastName) : m_users(users), m_byLastName(byLastName)
{
    for (CUser* user : users) {
        Entry entry{user, user->m_strLoginName.toCaseFolded(), user->m_strLastName.toCaseFolded()};
        // Existing users are appended in array order, with no duplicate check, so placement starts
        // from the array as it stands.
        insert(m_blocks.size(), 0, std::move(entry));
    }
}

CUserPlacement::~CUserPlacement() = default;

std::pair<size_t, size_t> CUserPlacement::firstGreater(QString Entry::*key, const QString& value, bool orEqual) const
{
    // The member pointer decides which block maximum goes with the key.
    const bool byLogin = key == &Entry::login;
    const auto beyond = [&](const QString& text) { return orEqual ? text >= value : text > value; };
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        // If a block's maximum fails the test, no entry in it can pass, so the whole block is
        // skipped; inside a block the entries are scanned in order.
        if (!beyond(byLogin ? block.maxLogin : block.maxLast))
            continue;
        for (size_t i = 0; i < block.entries.size(); ++i) {
            if (beyond(block.entries[i].*key))
                return {b, i};
        }
    }
    // The pair {block count, 0} means no entry passes; insert then appends at the very end.
    return {m_blocks.size(), 0};
}

void CUserPlacement::insert(size_t block, size_t at, Entry entry)
{
    if (m_blocks.empty())
        m_blocks.emplace_back();
    // A block index past the last block means append, so the position moves to the end of the last
    // block.
    if (block >= m_blocks.size()) {
        block = m_blocks.size() - 1;
        at = m_blocks[block].entries.size();
    }
    Block& target = m_blocks[block];
    // Maxima only grow on insert, so comparing them with the new key keeps them exact.
    target.maxLogin = std::max(target.maxLogin, entry.login);
    target.maxLast = std::max(target.maxLast, entry.last);
    target.entries.insert(target.entries.begin() + qsizetype(at), std::move(entry));
    // Example: with kBlockSize 128, the 256th entry triggers a split into 128 and 128. The second
    // half is inserted right after the first, so the overall order is unchanged.
    if (target.entries.size() < 2 * kBlockSize)
        return;
    Block second;
    second.entries.assign(std::make_move_iterator(target.entries.begin() + kBlockSize),
                          std::make_move_iterator(target.entries.end()));
    target.entries.resize(kBlockSize);
    target.renewMaxima();
    second.renewMaxima();
    m_blocks.insert(m_blocks.begin() + qsizetype(block) + 1, std::move(second));
}

bool CUserPlacement::Place(std::unique_ptr<CUser> user)
{
    Entry entry{user.get(), user->m_strLoginName.toCaseFolded(), user->m_strLastName.toCaseFolded()};
    std::pair<size_t, size_t> place{m_blocks.size(), 0};
    // By last name the user goes before the first strictly greater last name, so equal last names
    // keep their arrival order and no duplicate test is made.
    if (m_byLastName)
        place = firstGreater(&Entry::last, entry.last, false);
    // By login name, and by last name when no later last name exists: before
    // the first login name that is not smaller, unless that one is equal.
    if (place.first == m_blocks.size()) {
        place = firstGreater(&Entry::login, entry.login, true);
        // An equal case-folded login refuses the user. This check runs only on the login path, as
        // in InsertSorted.
        if (place.first < m_blocks.size() && m_blocks[place.first].entries[place.second].login == entry.login)
            return false;
    }
    insert(place.first, place.second, std::move(entry));
    // The placement owns each accepted user until Finish.
    m_taken.push_back(std::move(user));
    return true;
}

void CUserPlacement::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // The array is emptied and refilled from the blocks, which hold its earlier users too, now in
    // their new positions.
    m_users.RemoveAll();
    for (const Block& block : m_blocks) {
        for (const Entry& entry : block.entries)
            m_users.Add(entry.user);
    }
    // Releasing the pointers keeps the users alive when the placement is destroyed; from here on
    // only the array refers to them.
    for (std::unique_ptr<CUser>& user : m_taken)
        user.release();
}
