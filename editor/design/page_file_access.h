#pragma once

// The page file's write protection as the owner's write bit, behind a seam
// so that a removal that fails can be shown where permissions cannot make it
// fail (a test run as root).

#include <QString>

#include <functional>

class IPageFileAccess
{
public:
    virtual ~IPageFileAccess() = default;
    // The file exists and its owner may not write it.
    virtual bool IsWriteProtected(const QString& path) const;
    // Gives the owner the right to write; false when that failed.
    virtual bool RemoveWriteProtection(const QString& path);
};

enum class WriteProtection {
    Writable, // not protected
    Removed,  // the person agreed and the protection is gone
    Declined, // the person kept it
    Failed,   // the person agreed, the removal failed
};

// Asks (through `askRemove`) whether a protected page file may be unprotected.
WriteProtection ClearWriteProtection(const QString& path, IPageFileAccess& access,
                                     const std::function<bool()>& askRemove);
