/*
 * Loads the installation's configuration file into m_doc and keeps its path, then fills the
 * members from the root's attributes through ExchangeAttributes with a reading exchange;
 * SaveAttributes runs the same method with a writing exchange on a document it is given.
 * Connections are read from and rewritten into the "Connections" element of m_doc. CreateSettings
 * picks the lists' back end from m_nDatabase and, for SQL, from the selected connection.
 * PrepareUser completes a user record from its own element and its group's element. Load comes
 * first, since every other method reads m_doc or m_strPath.
 */
#include "model/config/tessaly_config.h"

#include "framework/core/current_user.h"
#include "framework/core/file_path.h"
#include "framework/core/save_file.h"
#include "framework/core/system_utilities.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/config/config_path.h"
#include "model/config/tessaly_settings_sql.h"
#include "model/config/tessaly_settings_xml.h"
#include "model/config/user.h"
#include "model/config/user_group.h"

bool LoadConfigDocument(XmlDocument& document, const QString& path)
{
    // A file written in place whose write was cut off is finished from its safety copy first.
    FinishInterruptedSave(path);
    XmlCreateDocument(document);
    XmlSetAsync(document, false);
    XmlSetPreserveWhiteSpace(document, true);
    return XmlLoadFile(document, path, false);
}

CTessalyConfig::CTessalyConfig() = default;
CTessalyConfig::~CTessalyConfig() = default;

bool CTessalyConfig::Load(const QString& path)
{
    // The path is stored before loading, so IsWritable and GetUserPath use it even when the load
    // then fails.
    m_strPath = path.isEmpty() ? GetTessalyConfigPath() : path;
    if (m_strPath.isEmpty())
        return false;
    try {
        if (!LoadConfigDocument(m_doc, m_strPath)) {
            // A file that cannot be read or parsed leaves an empty document, so later queries find
            // nothing stale.
            m_doc = XmlDocument();
            return false;
        }
        const XmlNode root = XmlSelectSingleNode(m_doc, QStringLiteral("Config"));
        // With no "Config" root the document is kept, but the members keep the values they already
        // had.
        if (root.isNull())
            return false;
        // False makes the exchange read into the members; SaveAttributes passes true to write
        // them.
        CXmlExchange exchange(root, false);
        ExchangeAttributes(exchange);
        return true;
    } catch (const CComException&) {
        // CComException comes from LoadConfigDocument when the document refuses a setting; the
        // document is dropped as for a parse failure.
        m_doc = XmlDocument();
        return false;
    }
}

void CTessalyConfig::ExchangeAttributes(CXmlExchange& exchange)
{
    // One list serves reading and writing, so both directions always use the same attribute names.
    exchange.ExchangeWord(QStringLiteral("Version"), m_nVersion);
    exchange.ExchangeText(QStringLiteral("BooksPath"), m_strBooksPath);
    exchange.ExchangeText(QStringLiteral("UserPath"), m_strUserPath);
    exchange.ExchangeUInt(QStringLiteral("database"), m_nDatabase, 0);
    exchange.ExchangeText(QStringLiteral("LmsUrl"), m_strLmsUrl);
    exchange.ExchangeBool(QStringLiteral("NoUnregUser"), m_bNoUnregUser);
    exchange.ExchangeUInt(QStringLiteral("Login"), m_nLogin, 0);
    exchange.ExchangeChildAttribute(QStringLiteral("Connections"), QStringLiteral("Selected"), m_strSelectedConnection);
}

bool CTessalyConfig::GetSelectedConnection(CConnection& connection) const
{
    const XmlNode connections = XmlSelectSingleNode(m_doc, QStringLiteral("//Connections"));
    if (connections.isNull())
        return false;
    const QString selected = XmlGetAttribute(connections, QStringLiteral("Selected"));
    // The "Connection" whose "Name" equals the "Selected" attribute; with no match the caller gets
    // false and an unchanged record.
    const XmlNode element =
        XmlSelectByAttribute(m_doc, QStringLiteral("//Connections/Connection"), QStringLiteral("Name"), selected);
    if (element.isNull())
        return false;
    connection.m_strName = selected;
    // A missing "UserData" counts as 1, so the connection holds user data only and the lists stay
    // in the file.
    connection.m_bUserData = XmlGetAttributeUInt(element, QStringLiteral("UserData"), 1) != 0;
    connection.m_strInitString = XmlGetText(element);
    return true;
}

bool CTessalyConfig::IsWritable() const
{
    // Tests write access to the file at m_strPath, not to the loaded document.
    return CanAccessFile(m_strPath, FileAccess::FileGenericWrite);
}

std::unique_ptr<CTessalySettings> CTessalyConfig::CreateSettings() const
{
    // The XML back end loads the file at m_strPath again into its own document; m_doc is not
    // shared.
    const auto xmlBackEnd = [this]() -> std::unique_ptr<CTessalySettings> {
        auto settings = std::make_unique<CTessalySettingsXml>();
        if (!settings->LoadConfig(m_strPath))
            return nullptr;
        return settings;
    };
    // For example, database=1 with a selected connection whose UserData is 0 gives the SQL back
    // end; UserData 1 or missing gives the XML one, and no selected connection gives null.
    switch (m_nDatabase) {
    case DatabaseFile:
    case DatabaseLms:
        return xmlBackEnd();
    case DatabaseSql: {
        CConnection connection;
        if (!GetSelectedConnection(connection))
            return nullptr;
        if (connection.m_bUserData)
            return xmlBackEnd();
        auto settings = std::make_unique<CTessalySettingsSql>();
        if (!settings->Open(*this))
            return nullptr;
        return settings;
    }
    default:
        // A "database" value other than 0, 1 or 2 gives null without a message.
        return nullptr;
    }
}

QString CTessalyConfig::GetAutoLogin() const
{
    // For example, Login=1 yields the process's account name, while Login=0 or Login=100 yields
    // empty.
    if (m_nLogin == 0 || m_nLogin == 100)
        return {};
    return GetCurrentUserLogin();
}

QString CTessalyConfig::GetUserPath() const
{
    QString path = m_strUserPath;
    // QString::replace substitutes every "%CONFIG%" in the path, not just the first.
    if (path.contains(u"%CONFIG%"))
        path.replace(QStringLiteral("%CONFIG%"), CFilePath(m_strPath).GetFolder(false));
    return path;
}

bool CTessalyConfig::PrepareUser(CUser& user) const
{
    // Whether the user is registered is taken before the defaults below are filled in.
    const bool registered = user.LoadByLogin(*this);
    if (user.m_strMemberOf.isEmpty())
        user.m_strMemberOf = QStringLiteral("ALL");
    if (user.m_strUserPath.isEmpty()) {
        user.m_strUserPath = GetUserPath();
        // The login name and "\" are added only to a non-empty user path; an empty one leaves the
        // folder empty.
        if (!user.m_strUserPath.isEmpty())
            user.m_strUserPath += user.m_strLoginName + u'\\';
    }
    CUserGroup group;
    // A group without an element leaves the user's flags as LoadByLogin set them.
    if (group.ReadXml(XmlSelectByAttribute(m_doc, QStringLiteral("Config/Groups/Group"), QStringLiteral("Name"),
                                           user.m_strMemberOf))) {
        user.m_bGroupSelect = !group.m_bNoGroupSelect;
        // Test mode wins: it clears group selection and teamwork; the group's teamwork flag only
        // ever switches teamwork on.
        if (group.m_bTestMode) {
            user.m_bTestMode = true;
            user.m_bGroupSelect = false;
            user.m_bTeamwork = false;
        } else if (group.m_bTeamwork) {
            user.m_bTeamwork = true;
        }
    }
    return registered;
}

void CTessalyConfig::GetConnections(std::vector<CConnection>& connections) const
{
    connections.clear();
    const XmlNodeList elements = XmlSelectNodes(m_doc, QStringLiteral("//Connections/Connection"));
    for (int32_t i = 0; i < XmlGetLength(elements); ++i) {
        const XmlNode element = XmlGetItem(elements, i);
        CConnection connection;
        connection.m_strName = XmlGetAttribute(element, QStringLiteral("Name"));
        connection.m_strInitString = XmlGetText(element);
        // A missing "UserData" gives true, the same as CConnection's default.
        connection.m_bUserData = XmlGetAttributeBool(element, QStringLiteral("UserData"), true);
        connections.push_back(connection);
    }
}

void CTessalyConfig::SetConnections(const std::vector<CConnection>& connections, qsizetype selected)
{
    XmlNode parent = XmlSelectSingleNode(m_doc, QStringLiteral("//Connections"));
    if (parent.isNull()) {
        const XmlNode root = XmlSelectSingleNode(m_doc, QStringLiteral("/Config"));
        // Without a "Config" root nothing changes, not even m_strSelectedConnection.
        if (root.isNull())
            return;
        parent = XmlAppendChild(root, XmlCreateElement(m_doc, QStringLiteral("Connections")));
    }
    // The old elements are collected into a list first and then removed one by one.
    const XmlNodeList old = XmlSelectNodes(parent, QStringLiteral("Connection"));
    for (int32_t i = 0; i < XmlGetLength(old); ++i)
        XmlRemoveChild(parent, XmlGetItem(old, i));
    for (const CConnection& connection : connections) {
        const XmlElement element = XmlCreateElement(m_doc, QStringLiteral("Connection"));
        XmlSetElementAttribute(element, QStringLiteral("Name"), connection.m_strName);
        XmlSetElementAttributeBool(element, QStringLiteral("UserData"), connection.m_bUserData);
        XmlSetText(element, connection.m_strInitString);
        XmlAppendChild(parent, element);
    }
    // For example, with three entries an index of 1 selects the second name; -1 or 3 selects none
    // (empty).
    m_strSelectedConnection = selected >= 0 && selected < qsizetype(connections.size())
        ? connections[size_t(selected)].m_strName
        : QString();
    // The element also names the selected connection itself: empty when the
    // index matches no entry.
    XmlSetAttribute(parent, QStringLiteral("Name"), m_strSelectedConnection);
}

bool CTessalyConfig::SaveAttributes(const XmlDocument& document)
{
    // Works on the document passed in, which need not be m_doc.
    const XmlNode root = XmlSelectSingleNode(document, QStringLiteral("Config"));
    if (root.isNull())
        return false;
    if (!m_strUserPath.isEmpty() && !m_strUserPath.endsWith(u'\\') && !m_strUserPath.endsWith(u'/'))
        m_strUserPath += u'\\';
    CXmlExchange exchange(root, true);
    ExchangeAttributes(exchange);
    return true;
}
