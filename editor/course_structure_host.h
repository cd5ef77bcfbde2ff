#pragma once

// The course pane's structure view, as the project document needs it.

class CManifest;

class ICourseStructureHost
{
public:
    virtual ~ICourseStructureHost() = default;

    // Shows the manifest's default organization; clears the structure flag.
    virtual bool LoadManifest(CManifest& manifest) = 0;
    // Empties the tree; clears the structure flag.
    virtual void ClearStructure() = 0;
    virtual bool IsStructureModified() const = 0;
    virtual void SetStructureModified(bool modified) = 0;
};
