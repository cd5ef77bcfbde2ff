#pragma once

// The list of installed font families, each with a picture of its type
// (TrueType, OpenType, other) and, with drawSamples, its name written in
// its own 9-point font when the font can show every character of it.
//
// Families come from an enumerator: the default asks the font database
// (bitmap fonts skipped; the character set chooses a writing system, 1 all;
// names beginning with "@" skipped); tests hand in their own.

#include "platform/archive/windows_records.h"

#include <QComboBox>
#include <QFont>
#include <QList>
#include <QPixmap>

#include <memory>

// One enumerated family: the logical font, its full name, style and script,
// and the type (0 other, 1 TrueType, 2 OpenType).
struct CFontEntry
{
    WinApi::LOGFONT logFont;
    QString fullName;
    QString style;
    QString script;
    uint8_t type = 0;
    bool symbol = false; // a symbol character set: never used for the sample
};

class CFontEnumerator
{
public:
    virtual ~CFontEnumerator() = default;
    // The families of the character set, in enumeration order.
    virtual QList<CFontEntry> Enumerate(uint8_t charSet) const;
    // Whether the font has a glyph for every character of the text.
    virtual bool CoversText(const CFontEntry& entry, const QString& text) const;
};

// Character sets callers pass.
inline constexpr uint8_t kDefaultCharSet = 1;
inline constexpr uint8_t kSymbolCharSet = 2;

class CFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CFontComboBox(QWidget* parent = nullptr, std::shared_ptr<CFontEnumerator> enumerator = {});
    ~CFontComboBox() override;

    // Drops the entries it owns, enumerates the character set, owns the new
    // entries and lists them.
    void EnumerateFonts(uint8_t charSet = kDefaultCharSet);
    // Shares the other box's entries (not owned: the other box must outlive
    // this one) and lists them.
    void CopyFontsFrom(const CFontComboBox& other);
    // Empties the list, then one item per distinct full name, in order, with
    // the entry as item data (its index into the entries).
    void FillList();

    const CFontEntry* GetEntry(int item) const;
    // The font a list item's name is drawn in.
    QFont ItemFont(int item) const;
    // The type images (bitmap 4099: other, TrueType, OpenType).
    const QList<QPixmap>& TypeImages() const { return m_typeImages; }

    bool drawSamples = true;

private:
    std::shared_ptr<CFontEnumerator> m_enumerator;
    std::shared_ptr<const QList<CFontEntry>> m_entries;
    bool m_ownsEntries = false;
    QList<QPixmap> m_typeImages;
};
