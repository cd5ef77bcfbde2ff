#pragma once

// The course's own project settings, kept in one project element of its
// manifest: "tessaly:project" under the root when the manifest declares the
// family's namespace, else "project" inside the root's "metadata".

#include "framework/xml/xml_dom.h"

#include <QString>

#include <cstdint>

class CManifest;
class CXmlExchange;

class CProjectInfo
{
public:
    CProjectInfo() = default;

    // Empties the texts; numbers and flags stay.
    void Clear();
    // False, with the record unchanged, when the manifest has no project
    // element.
    bool Load(const CManifest& manifest);
    // Writes into the existing project element, creating one where the
    // manifest's namespaces say.
    bool Save(CManifest& manifest);
    void Exchange(CXmlExchange& exchange);

    bool m_bLoaded = false;
    QString m_title;
    int32_t m_toolset = -1; // -1: none
    QString m_subfolder;
    QString m_filePrefix;
    QString m_duzedorivu; // the question database, relative to the course folder or absolute
    bool m_bExam = false;
    uint32_t m_pages = 0;
    int32_t m_duration = 0;
    bool m_bShuffle = false;
};

// "/manifest/tessaly:project", else "/manifest/metadata/project", else none.
XmlElement FindProjectElement(const CManifest& manifest);
// Removes the project element, and a "metadata" parent that it leaves empty.
void RemoveProjectElement(CManifest& manifest);
