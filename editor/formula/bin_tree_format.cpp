/*
 * Holds the formula format set. The constructor builds eight style records, maps each kind code
 * from 1 to FormulaKind::Last to a record through its kind description's styleRecord, and copies
 * five default point sizes. RecordForKind and GetSize serve lookups. Serialize fixes the byte
 * layout, which LoadProfile and SaveProfile carry through the formula profile's binary entries.
 * GetFormulaFormat returns one function-local instance, built on its first call with a window-text
 * colour of 0.
 */
#include "editor/formula/bin_tree_format.h"

#include "editor/formula/formula_services.h"
#include "editor/formula/node_kinds.h"
#include "framework/core/system_utilities.h"
#include "platform/archive/archive.h"

#include <algorithm>

namespace {
constexpr std::array<int32_t, CBinTreeFormat::kSizeCount> kDefaultSizes = {12, 10, 8, 16, 12};

} // namespace

CBinTreeFormat::CBinTreeFormat(WinApi::COLORREF windowText)
{
    const QString times = QStringLiteral("Times New Roman");
    const QString symbol = QStringLiteral("Symbol");
    m_records[0] = std::make_unique<CFormatInfoOb>(times, windowText, false, false, 0);
    m_records[1] = std::make_unique<CFormatInfoOb>(times, 0x800000, false, true, 0);
    m_records[2] = std::make_unique<CFormatInfoOb>(times, 0x000080, false, true, 0);
    m_records[3] = std::make_unique<CFormatInfoOb>(times, 0x0000FF, false, false, 0);
    m_records[4] = std::make_unique<CFormatInfoOb>(times, 0xFF0000, true, false, 0);
    m_records[5] = std::make_unique<CFormatInfoOb>(symbol, windowText, false, false, 2);
    m_records[6] = std::make_unique<CFormatInfoOb>(symbol, windowText, false, false, 2);
    m_records[7] = std::make_unique<CFormatInfoOb>(QStringLiteral("MT Extra"), windowText, false, false, 2);
    for (uint16_t code = 1; code <= FormulaKind::Last; ++code)
        m_map.insert(code, FindFormulaKind(code)->styleRecord - 1);
    m_sizes = kDefaultSizes;
}

const CFormatInfoOb& CBinTreeFormat::RecordForKind(uint16_t kind) const
{
    // A code missing from the map falls back to index 0.
    return *m_records[m_map.value(kind, 0)];
}

int CBinTreeFormat::GetSize(int index) const
{
    // For example, GetSize(7) reads m_sizes[4] and GetSize(-1) reads m_sizes[0].
    return m_sizes[std::clamp(index, 0, kSizeCount - 1)];
}

void CBinTreeFormat::SetSize(int index, int points)
{
    if (index >= 0 && index < kSizeCount)
        m_sizes[index] = points;
}

void CBinTreeFormat::CopyFrom(const CBinTreeFormat& other)
{
    // Values are assigned through the pointers, so the record objects keep their identity and
    // references taken from GetRecord stay valid.
    for (int i = 0; i < kRecordCount; ++i)
        *m_records[i] = *other.m_records[i];
    m_sizes = other.m_sizes;
}

void CBinTreeFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(kProfileVersion);
        for (int32_t size : m_sizes)
            ar.WriteInt32(size);
        for (int i = 0; i < kStoredRecords; ++i)
            m_records[i]->Serialize(ar);
        return;
    }
    (void)ar.ReadByte(); // the version is not checked
    // A rejected size has still consumed its four bytes, so the fields after it are read from the
    // right offsets.
    for (int32_t& size : m_sizes) {
        const int32_t read = ar.ReadInt32();
        // A size the settings cannot set would ask for fonts (and pictures) of any size.
        if (read >= kMinSize && read <= kMaxSize)
            size = read;
    }
    // The records are read in the order they were written; an archive that ends early throws part
    // way, leaving the fields read so far changed.
    for (int i = 0; i < kStoredRecords; ++i)
        m_records[i]->Serialize(ar);
}

bool CBinTreeFormat::LoadProfile(const QString& entry)
{
    IFormulaProfile* profile = GetFormulaProfile();
    if (!profile)
        return false;
    const std::optional<QByteArray> value = profile->GetBinary(GetSettingsSection(), entry);
    if (!value || value->isEmpty())
        return false;
    try {
        CArchive ar(*value);
        Serialize(ar);
    } catch (const CArchiveException& e) {
        ReportFormulaMessage(e.message());
        return false;
    }
    return true;
}

bool CBinTreeFormat::SaveProfile(const QString& entry) const
{
    QByteArray bytes;
    try {
        CArchive ar(&bytes);
        const_cast<CBinTreeFormat*>(this)->Serialize(ar);
    } catch (const CArchiveException& e) {
        ReportFormulaMessage(e.message());
        return false;
    }
    IFormulaProfile* profile = GetFormulaProfile();
    return profile && profile->WriteBinary(GetSettingsSection(), entry, bytes);
}

CBinTreeFormat& GetFormulaFormat()
{
    // Built once, on first use, with the default window-text colour of 0.
    static CBinTreeFormat format;
    return format;
}
