#pragma once

// The in-memory model of a course's "imsmanifest.xml": its document, the
// course folder and a modified flag, with the operations that read and change
// organizations, items and resources, the SCORM export steps and the packing
// of the course folder.
//
// Queries run with names matched as written (prefix included), so a manifest
// whose default namespace is the IMS one answers the same unprefixed queries.
// Failed document calls throw CComException.

#include "framework/xml/xml_dom.h"
#include "model/course/manifest_item.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CManifest
{
public:
    CManifest();
    explicit CManifest(const QString& path);

    // A new, empty document with white space preserved; clears the modified
    // flag.
    void CreateDocument();
    // Loads a manifest file, or "imsmanifest.xml" of a folder given with a
    // trailing separator. On success the course folder is the file's folder.
    bool Load(const QString& path);
    // Loads the built-in empty manifest ("MANIFEST1" with the organization
    // "TOC1"); the course folder becomes empty.
    bool CreateNew();
    // A working copy: the other manifest's document, made again from its XML
    // text, with the same course folder. False when the text did not load.
    bool LoadCopyOf(const CManifest& other);
    // Saves atomically to the file, or to the course folder's manifest when
    // the name is empty. A failure is shown to the person and keeps the
    // course folder and the modified flag.
    bool Save(const QString& fileName = QString());

    const XmlDocument& GetDocument() const { return m_document; }
    // The course folder with a trailing "/"; empty for a new course.
    const QString& GetCourseFolder() const { return m_courseFolder; }
    QString GetFilePath() const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    bool IsValid() const;
    XmlElement SelectManifestElement() const;
    // Whether the document declares the family's namespace (case ignored).
    bool HasFamilyNamespace() const;

    // ---- Organizations: positions count the organizations in document
    // order from 0; -1 means the default one.
    XmlElement GetOrganization(int32_t position) const;
    std::vector<XmlElement> SelectDefaultItems() const;
    int32_t GetPrintOrganizationIndex() const;
    int32_t GetOrganizationCount() const;
    // Appends a new organization (position -1) or a copy of the one at the
    // position; a copy renews every item identifier of the document. An
    // empty identifier makes "TOC" + GUID.
    XmlElement AddOrganization(const QString& title, int32_t position, const QString& identifier = QString());
    // Replaces the organization "TOC_PRINT" by a new one with one item.
    void CreatePrintableVersion(const QString& pageHref);
    // False when there is no such organization (or no organizations element).
    bool RemoveOrganization(const XmlElement& organization);
    bool DeleteOrganization(int32_t position);
    bool RenameOrganization(const QString& title, int32_t position);
    bool SetDefaultOrganization(int32_t position);
    // The titles of all organizations and the position of the default one
    // (the first when none is the default; -1 without organizations).
    QStringList GetOrganizationTitles(int32_t* defaultPosition) const;

    // ---- Items.
    // A new item, not yet inserted; icon 10 and -1 store no icon, toolset -1
    // no toolset.
    XmlElement CreateItem(const QString& title, const QString& pageHref, int32_t icon, int32_t toolset);
    // A new item (as CreateItem makes it) appended as the last item of the
    // default organization; a manifest without one throws std::invalid_argument.
    void AppendItem(const QString& title, const QString& pageHref, int32_t icon, int32_t toolset);
    XmlElement FindItem(const QString& identifier) const;
    std::vector<XmlElement> SelectAllItems() const;
    // Removes the item and its sub-items; its resource goes when no other
    // item refers to it. The modified flag is left to the caller.
    bool DeleteItem(const QString& identifier);
    // New identifiers for every item and every referenced resource.
    void RenewIdentifiers();
    // The item's page, the course folder put in front of a relative one.
    QString GetItemPath(const CManifestItem& item) const;
    uint32_t GetCommonToolset(uint32_t defaultValue) const;

    // ---- Resources.
    XmlElement FindResource(const QString& identifier) const;
    QString GetFirstResourceFolder() const;
    bool PrefixResourceHrefs(const QString& folder, const QString& filePrefix);

    // ---- SCORM 2004 export steps.
    // The namespace declarations and schema locations on the root; the
    // "*.xsd" files of the schema folder (when given) copied into the course
    // folder. Schema locations of other namespaces that the manifest still
    // uses (sequencing, navigation) stay.
    void SetScormNamespaces(const QString& schemaFolder);
    void SetScormMetadata();
    // Package, organization and default identifiers. An organization
    // without items (a package needs at least one per organization) is left
    // out; a default that names no organization becomes the first one.
    void PrepareScormIdentifiers();
    void SetScormResourceTypes();
    // Lists for every item's resource the files its page needs and the style
    // sheet resources it depends on, after the files it declares that exist
    // and the dependencies it declares whose resource exists; files before
    // dependencies. Returns the declared files that do not exist, which are
    // left out (as declared, after the resource's "xml:base"; each once).
    QStringList UpdateResourceFiles();
    void AddResourceFile(const XmlElement& resource, const QString& folder, const QString& path);
    QString AddResourceDependency(const XmlElement& resource, const QString& styleSheetHref);

    // ---- Packing and copying the course folder.
    bool WriteCabinet(const QString& cabinetPath) const;
    bool WriteZip(const QString& archivePath) const;
    // Copies the files of the resources and of their pages into the target
    // folder, never replacing a file there. Files whose source lies outside
    // the course folder or whose target lies outside the target folder are
    // skipped and listed in the result.
    QStringList CollectResourceFiles(const QString& targetFolder) const;

private:
    XmlElement organizationsElement() const;
    XmlNodeList organizationList() const;
    // None for a position out of range.
    XmlElement organizationAt(int32_t position) const;
    void renewItemIdentifiers();

    XmlDocument m_document;
    QString m_courseFolder;
    bool m_modified = false;
};

// The href under which a file is listed in the manifest: relative to the
// course folder with "/" when the file lies inside it, else its full path
// with "/". A relative path is taken relative to the folder.
QString MakeRelativeHref(const QString& courseFolder, const QString& folder, const QString& path);

// The identifier of a style sheet resource: the href with every character
// other than an ASCII or Latin-1 letter or digit replaced by "_", and "_" in
// front when it would not begin with a letter or "_" (an xs:ID).
QString StyleSheetResourceIdentifier(const QString& href);
