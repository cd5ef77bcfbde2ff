#pragma once

// The entry of one installed course ("Course" under "/Config/Courses") or
// exam ("Test" under "/Config/Tests") of the configuration file.

#include "framework/xml/xml_dom.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

class CContent
{
public:
    CContent();
    virtual ~CContent();
    CContent(const CContent&) = delete;
    CContent& operator=(const CContent&) = delete;

    // A new entry of the same class with the new name and copies of title,
    // group label, location and toolset; its caches start empty.
    virtual std::unique_ptr<CContent> Clone(const QString& newName) const = 0;
    // The element of the entry with that name; null when there is none.
    virtual XmlElement SelectNode(const XmlDocument& document, const QString& name) const = 0;

    // False for a null element; otherwise reads "Name", "Title", "Group",
    // "Location" (empty when absent) and "Toolset" (-1 when absent).
    bool ReadXml(const XmlElement& element);
    bool LoadByName(const XmlDocument& document, const QString& name);

    // The location with "%CONFIG%" replaced by the folder of the registered
    // configuration file and "%NAME%" by the process environment's values,
    // "/" between the folders.
    QString GetLocation() const;
    // The location, with "imsmanifest.xml" appended when it ends in a separator.
    QString GetManifestPath() const;
    // Whether the manifest exists; asked once, then kept.
    bool ManifestExists();

    // The first question database ("*.qadb") in the manifest's folder or
    // below it; looked up once, an empty result kept as well.
    QString GetDatabasePath();
    // The first "Report.html" there; kept once found, searched again while missing.
    QString GetReportPath();
    // The items of the manifest's default organization; counted once, 0
    // without a manifest.
    int32_t GetPageCount();
    // The maximum points of every question of the database and their sum.
    bool LoadMaxScores();

    QString m_strName;
    QString m_strTitle;
    QString m_strGroup;
    int32_t m_nToolset = -1;
    QString m_strLocation;
    // Caches of the results programs (their question database and report page).
    QString m_strDatabasePath;
    bool m_bDatabasePathLooked = false;
    QString m_strReportPath;
    bool m_bManifestTested = false;
    bool m_bManifestExists = false;
    int32_t m_nPageCount = -1;
    int32_t m_nScoreSum = 0;
    QHash<QString, int32_t> m_mapMaxScore;

protected:
    void copyDefinitionTo(CContent& other) const;
};

class CCourse : public CContent
{
public:
    CCourse() = default;
    ~CCourse() override;
    std::unique_ptr<CContent> Clone(const QString& newName) const override;
    XmlElement SelectNode(const XmlDocument& document, const QString& name) const override;

    // Writes the entry into "/Config/Courses": an existing element of that
    // name is updated in place, a new one goes before the first course whose
    // name is greater (UTF-16 code units) or at the end. The "Courses"
    // element is made when the root has none. Throws CComException when the
    // document refuses a change. True.
    bool SaveXml(const XmlDocument& document) const;
    // Sets "Name", "Title", "Group", "Location" and "Toolset" of the element;
    // its other attributes stay.
    void WriteAttributes(const XmlElement& element) const;
};

class CExam : public CContent
{
public:
    CExam() = default;
    std::unique_ptr<CContent> Clone(const QString& newName) const override;
    XmlElement SelectNode(const XmlDocument& document, const QString& name) const override;

    // Appends a "Test" element with Name, Group, Title, Location and Toolset
    // as the last child of "/Config/Tests" (made when missing). Existing
    // elements are neither replaced nor sorted. Throws CComException when the
    // document has no "/Config" or refuses a change. True.
    bool SaveXml(const XmlDocument& document) const;
};
