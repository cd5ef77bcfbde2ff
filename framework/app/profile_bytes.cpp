/*
 * Reads and writes raw byte blocks of the application profile through the application object, so
 * fixed-layout records can be stored as binary values.
 */
#include "framework/app/profile_bytes.h"

#include "platform/classlib/win_app.h"

#include <QByteArray>

#include <cstring>

bool ReadProfileBytesFixed(const QString& section, const QString& name, void* buffer, std::size_t size)
{
    const CWinApp* app = AfxGetApp();
    QByteArray data;
    // A size mismatch counts as failure, so a record of another layout never partly fills the
    // buffer.
    if (!app || !buffer || !app->GetProfileBinary(section, name, data) || std::size_t(data.size()) != size)
        return false;
    std::memcpy(buffer, data.constData(), size);
    return true;
}

bool WriteProfileBytes(const QString& section, const QString& name, const void* data, std::size_t size)
{
    CWinApp* app = AfxGetApp();
    // A null pointer is accepted only with size zero, which writes an empty value.
    if (!app || (!data && size != 0))
        return false;
    return app->WriteProfileBinary(section, name,
                                   QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
}
