#pragma once

// Turns an enhanced metafile into SVG: plays its records in order into an
// SVG writer loaded with a template. The metafile comes from outside (a
// picture kept in a learner's file): every count, offset and handle index is
// checked, a record that does not fit is skipped and a record that cannot be
// a record ends the playing; either way the result says the picture was
// damaged, and what came before stays.

#include "gridwright/svg/svg_creator.h"
#include "platform/emf/emf_records.h"

#include <QByteArray>
#include <QString>

struct SvgPlayResult
{
    bool played = false;  // the data was an enhanced metafile
    bool damaged = false; // a record was skipped or the playing stopped early
    // Drawing records played as nothing: records the player does not draw
    // (bitmaps, paths, regions, ...), and clip regions other than none.
    int leftOut = 0;
    // Whether the SVG shows the whole picture.
    bool whole() const { return played && !damaged && leftOut == 0; }
};

// Records the player passes over without drawing anything wrong: they set
// only state the SVG has no use for (mapping mode, stretch mode, raster
// operation, miter limit, brush origin, colour adjustment and colour
// management, layout). Any other record the player does not play is left out
// of the picture.
bool SvgRecordSetsUnusedState(uint32_t type);

class CSvgMetafilePlayer
{
public:
    explicit CSvgMetafilePlayer(CSvgCreator& creator) : m_svg(creator) {}

    // At most this many distinct pens, brushes and fonts; the playing stops
    // at the next one.
    static constexpr int kMaxObjects = 65535;

    SvgPlayResult Play(const QByteArray& metafile);

private:
    struct Object
    {
        int kind = 0;   // 1 pen, 2 brush, 3 font
        int number = 0; // counted per kind
        WinApi::LOGPEN pen;
        WinApi::LOGBRUSH brush;
        WinApi::LOGFONT font;
    };

    // The entry of an equal object, or a new one; -1 beyond kMaxObjects.
    int entryFor(const Object& object);
    // Makes the entry the state's pen, brush or font.
    void selectEntry(int entry);
    // Selects a stock object; false when the index names none.
    bool selectStock(uint32_t index);
    void flushPolyline();
    // Plays one record; false when the playing has to stop there. *skipped
    // is set when the record was left out.
    bool playRecord(const Emf::Record& record, bool* skipped);
    void arc(const WinApi::RECT& box, WinApi::POINT start, WinApi::POINT end);
    QString styleText();

    CSvgCreator& m_svg;
    std::vector<Object> m_objects;
    std::vector<int> m_slots;  // handle index -> entry, -1 empty
    int m_pens = 0, m_brushes = 0, m_fonts = 0;
    uint32_t m_handles = 0;
    uint32_t m_arcDirection = 1;
    std::vector<WinApi::POINT> m_pending;
    WinApi::POINT m_position;
    int m_leftOut = 0;
};

// The conversion of a stored picture: a writer loaded with the template
// (throws std::invalid_argument when it cannot be loaded) plays the
// metafile; the SVG's text and how the playing went.
struct SvgConversion
{
    QString svg;
    SvgPlayResult result;
};
SvgConversion ConvertEnhMetaFileToSvg(const QByteArray& metafile,
                                      const QString& templateName = QStringLiteral("SvgTemplate.svg"));
