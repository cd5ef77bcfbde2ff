#pragma once

#include "editor/formula/format_info_ob.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class CArchive;

// The formula format set: eight style records, the map from kind code to
// record, and five point sizes. The program has one global set.
class CBinTreeFormat
{
public:
    static constexpr int kRecordCount = 8;
    static constexpr int kStoredRecords = 7; // the last record is never stored
    static constexpr int kSizeCount = 5;
    // Sizes read from the profile outside this range keep their values.
    static constexpr int kMinSize = 0;
    static constexpr int kMaxSize = 20;
    static constexpr uint8_t kProfileVersion = 16;

    // The built-in records and sizes; windowText is the system window-text colour.
    explicit CBinTreeFormat(WinApi::COLORREF windowText = 0);
    CBinTreeFormat(const CBinTreeFormat&) = delete;
    CBinTreeFormat& operator=(const CBinTreeFormat&) = delete;

    // Records 1 to 8.
    CFormatInfoOb& GetRecord(int number) { return *m_records.at(number - 1); }
    const CFormatInfoOb& GetRecord(int number) const { return *m_records.at(number - 1); }
    // The record of a kind; codes without one (0 or above 41) get the text record.
    const CFormatInfoOb& RecordForKind(uint16_t kind) const;
    // Size 0 to 4 in points; an index outside clamps to the nearest one.
    int GetSize(int index) const;
    void SetSize(int index, int points);

    // Copies the records' values and the sizes (not the map).
    void CopyFrom(const CBinTreeFormat& other);
    // The profile layout: version BYTE, five sizes, records 1 to 7. Reading
    // ignores the version, keeps a size outside 0 to 20 as it was, and fills
    // the set as far as it gets.
    void Serialize(CArchive& ar);

    // Read or write the binary value of the entry in the settings section
    // through the formula profile (formula_services.h). Loading answers false
    // without a value, and reports a damaged one; saving reports a failure.
    bool LoadProfile(const QString& entry);
    bool SaveProfile(const QString& entry) const;

private:
    std::array<std::unique_ptr<CFormatInfoOb>, kRecordCount> m_records;
    QHash<uint16_t, int> m_map; // kind code -> record index 0 to 7
    std::array<int32_t, kSizeCount> m_sizes{};
};

// The global format set of the program.
CBinTreeFormat& GetFormulaFormat();
