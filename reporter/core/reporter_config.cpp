#include "reporter/core/reporter_config.h"

#include "platform/archive/archive.h"

#include <atomic>

namespace {
std::atomic<uint8_t> g_nameMode{kNameLast | kNameFirst};
} // namespace

QByteArray CReporterConfig::ToBytes() const
{
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        ar.WriteDWord(kVersion);
        for (WinApi::COLORREF color : colors)
            ar.WriteDWord(color);
        ar.WriteByte(nameMode);
    }
    return bytes;
}

bool CReporterConfig::FromBytes(const QByteArray& bytes)
{
    // A value of another length is no display setting of this program: a
    // short one would leave colours half read, a long one is something else.
    if (bytes.size() != kStoredSize)
        return false;
    try {
        CArchive ar(bytes);
        ar.ReadDWord(); // the version is not looked at
        std::array<WinApi::COLORREF, 4> read{};
        for (WinApi::COLORREF& color : read)
            color = ar.ReadDWord();
        const uint8_t mode = ar.ReadByte();
        colors = read;
        nameMode = mode;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

uint8_t ReporterNameMode()
{
    return g_nameMode.load();
}

void SetReporterNameMode(uint8_t mode)
{
    g_nameMode.store(mode);
}
