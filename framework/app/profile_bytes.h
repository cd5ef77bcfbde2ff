#pragma once

// Fixed-size binary values of the application's profile, such as a stored
// font record.

#include <QString>

#include <cstddef>

// Copies the value into the buffer only when it exists as binary data of
// exactly `size` bytes; otherwise the buffer is left as it was and false is
// returned. False too without an application object.
bool ReadProfileBytesFixed(const QString& section, const QString& name, void* buffer, std::size_t size);
// Writes the bytes as a binary value; the profile write's result.
bool WriteProfileBytes(const QString& section, const QString& name, const void* data, std::size_t size);
