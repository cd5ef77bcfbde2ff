#pragma once

// The installation's configuration file "Tessaly.config", loaded: its root
// attributes, the selected database connection, and the factory of the
// settings back end that lists and changes courses, exams, groups and users.
// It never writes the file itself.

#include "framework/xml/xml_dom.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CTessalySettings;
class CUser;
class CXmlExchange;

// Creates the document afresh (asynchronous loading off, white space kept)
// and loads the configuration file into it; false when it cannot be read or
// parsed. Throws CComException when the document refuses a setting.
bool LoadConfigDocument(XmlDocument& document, const QString& path);

// A database connection of the configuration ("Connection" in "Connections").
struct CConnection
{
    QString m_strName;
    // The data source's initialisation string. It may hold a password:
    // never log it or put it into a message (see CInitializationString::Masked).
    QString m_strInitString;
    // True: the connection holds the user data only; the lists stay in the file.
    bool m_bUserData = true;
};

class CTessalyConfig
{
public:
    // How the root's "database" selects where the lists live.
    enum : uint32_t { DatabaseFile = 0, DatabaseSql = 1, DatabaseLms = 2 };

    CTessalyConfig();
    ~CTessalyConfig();
    CTessalyConfig(const CTessalyConfig&) = delete;
    CTessalyConfig& operator=(const CTessalyConfig&) = delete;

    // Loads the file at the path, or at GetTessalyConfigPath when the path
    // is empty, and reads the root's attributes. False, without a message,
    // when there is no path, the file cannot be read or parsed (the document
    // is then dropped) or its root is not "Config" (the document stays).
    bool Load(const QString& path = QString());
    // Reads or writes the root's attributes and the selected connection's name.
    void ExchangeAttributes(CXmlExchange& exchange);
    // The connection that "Connections" names as "Selected"; false when none.
    bool GetSelectedConnection(CConnection& connection) const;
    bool IsWritable() const;
    // The back end the "database" value selects, owned by the caller; null
    // when it cannot be made (it has reported why, where there is a reason
    // to tell).
    std::unique_ptr<CTessalySettings> CreateSettings() const;

    // The account name of the process when "Login" is neither 0 nor 100,
    // else empty.
    QString GetAutoLogin() const;
    // "UserPath" with "%CONFIG%" replaced by the configuration file's folder.
    QString GetUserPath() const;
    // Completes a user record holding a login name for logging in: its
    // element is read, an empty group becomes "ALL", an empty folder the
    // user path plus the login name and "\", and the group decides test
    // mode, group selection and teamwork. True when the user is registered.
    bool PrepareUser(CUser& user) const;

    // One entry per "//Connections/Connection", in document order.
    void GetConnections(std::vector<CConnection>& connections) const;
    // Replaces the "Connection" elements by the entries; the name at the
    // index (none outside the array) becomes the selected connection, which
    // SaveAttributes writes.
    void SetConnections(const std::vector<CConnection>& connections, qsizetype selected);
    // Writes the root attributes into the document (a "UserPath" without a
    // trailing separator gets "\"); false without a "Config" element.
    bool SaveAttributes(const XmlDocument& document);

    XmlDocument m_doc;
    QString m_strPath;
    uint16_t m_nVersion = 100;
    uint32_t m_nLogin = 0;
    QString m_strBooksPath;
    QString m_strUserPath;
    uint32_t m_nDatabase = 0;
    QString m_strSelectedConnection;
    QString m_strLmsUrl;
    bool m_bNoUnregUser = false;
};
