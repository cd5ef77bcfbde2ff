#pragma once

// What a second Guidescope hands the running one: its whole command line
// (program path first, quoted so that the Windows splitting rules give the
// arguments back) as UTF-16 with a terminating zero, under the tag 6309, on
// the single-instance socket of the instance name below.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace HandOver {

inline constexpr quint32 kTag = 6309;
// Longer messages are dropped: no help request comes near this.
inline constexpr quint32 kMaxMessage = 64 * 1024;

QString InstanceName();

// The arguments (program first) as one command line.
QString CommandLine(const QStringList& arguments);

QByteArray Encode(const QString& commandLine);
// The text up to the terminating zero; nothing when the bytes are no
// UTF-16 text with one.
std::optional<QString> Decode(const QByteArray& message);

} // namespace HandOver
