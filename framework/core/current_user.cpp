/*
 * Reads the passwd entry of the effective user with the reentrant getpwuid_r and returns its login
 * name, or empty on any failure.
 */
#include "framework/core/current_user.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString GetCurrentUserLogin()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}
