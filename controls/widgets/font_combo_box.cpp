/*
 * Lists font families, each with a picture of its type and, optionally, its name drawn in its own
 * font. CFontEnumerator reads the font database for a character set, sorts each family by its raw
 * font tables and tests glyph coverage. CFontComboBox keeps the entries in a shared immutable list
 * and adds one item per distinct name, with the entry's index as item data. FontItemDelegate then
 * uses GetEntry and ItemFont to draw each row.
 */
#include "controls/widgets/font_combo_box.h"

#include "controls/widgets/image_strip.h"
#include "framework/graphics/log_font.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QStyledItemDelegate>

namespace {

constexpr uint32_t kTypeBitmap = 4099;
constexpr int kTypeImageWidth = 15;
constexpr int kTextIndent = 17;
constexpr int kSamplePoints = 9;

// Maps character-set numbers to writing systems; any number not listed, including the default set
// 1, gives Any, which lists every family.
QFontDatabase::WritingSystem WritingSystemOf(uint8_t charSet)
{
    switch (charSet) {
    case 0: case 162: case 186: case 238: return QFontDatabase::Latin;
    case 2: return QFontDatabase::Symbol;
    case 128: return QFontDatabase::Japanese;
    case 129: case 130: return QFontDatabase::Korean;
    case 134: return QFontDatabase::SimplifiedChinese;
    case 136: return QFontDatabase::TraditionalChinese;
    case 161: return QFontDatabase::Greek;
    case 163: return QFontDatabase::Vietnamese;
    case 177: return QFontDatabase::Hebrew;
    case 178: return QFontDatabase::Arabic;
    case 204: return QFontDatabase::Cyrillic;
    case 222: return QFontDatabase::Thai;
    default: return QFontDatabase::Any;
    }
}

QRawFont RawFontOf(const CFontEntry& entry)
{
    QFont font(entry.fullName);
    // The raw font is built from the full name at 16 pixels; both the table checks and the
    // coverage checks use it.
    font.setPixelSize(16);
    return QRawFont::fromFont(font);
}

// Each name in the font the combo box gives it, after the type image.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    explicit FontItemDelegate(CFontComboBox* box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(m_box->ItemFont(index.row()));
        // Width is the 17-pixel indent for the type image, plus the name in its item font, plus 4
        // pixels. Height is the taller of the item font and the list font, plus 2.
        return QSize(kTextIndent + metrics.horizontalAdvance(index.data().toString()) + 4,
                     std::max(metrics.height(), option.fontMetrics.height()) + 2);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = m_box->palette();
        painter->fillRect(option.rect, colours.brush(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
        const CFontEntry* entry = m_box->GetEntry(index.row());
        if (!entry)
            return;
        const auto& images = m_box->TypeImages();
        // A type with no image in the strip draws only the name.
        if (entry->type < images.size()) {
            const QPixmap& image = images[entry->type];
            painter->drawPixmap(option.rect.left(), option.rect.top() + (option.rect.height() - image.height()) / 2,
                                image);
        }
        painter->setPen(colours.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(m_box->ItemFont(index.row()));
        painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
    }

private:
    CFontComboBox* m_box;
};

} // namespace

QList<CFontEntry> CFontEnumerator::Enumerate(uint8_t charSet) const
{
    QList<CFontEntry> entries;
    for (const QString& family : QFontDatabase::families(WritingSystemOf(charSet))) {
        // Vertical variants and bitmap fonts are left out.
        if (family.startsWith(QLatin1Char('@')) || !QFontDatabase::isSmoothlyScalable(family))
            continue;
        CFontEntry entry;
        entry.fullName = family;
        QFont font(family);
        entry.logFont = QFontToLogFont(font);
        entry.logFont.lfCharSet = charSet;
        entry.script = QFontDatabase::writingSystemName(WritingSystemOf(charSet));
        const QStringList styles = QFontDatabase::styles(family);
        entry.style = styles.isEmpty() ? QString() : styles.first();
        entry.symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
        const QRawFont raw = RawFontOf(entry);
        // CFF or CFF2 outlines mark type 2, glyf outlines type 1, and neither leaves type 0.
        if (!raw.fontTable("CFF ").isEmpty() || !raw.fontTable("CFF2").isEmpty())
            entry.type = 2;
        else if (!raw.fontTable("glyf").isEmpty())
            entry.type = 1;
        entries.append(entry);
    }
    return entries;
}

bool CFontEnumerator::CoversText(const CFontEntry& entry, const QString& text) const
{
    const QRawFont raw = RawFontOf(entry);
    // A font that cannot be loaded covers nothing; empty text is covered by any valid font.
    if (!raw.isValid())
        return false;
    for (QChar c : text)
        if (!raw.supportsCharacter(c))
            return false;
    return true;
}

CFontComboBox::CFontComboBox(QWidget* parent, std::shared_ptr<CFontEnumerator> enumerator)
    : QComboBox(parent)
    , m_enumerator(enumerator ? std::move(enumerator) : std::make_shared<CFontEnumerator>())
    , m_entries(std::make_shared<const QList<CFontEntry>>())
{
    setItemDelegate(new FontItemDelegate(this));
    // A strip that fails to load leaves no images, and rows are then drawn without them.
    m_typeImages = LoadImageStrip(kTypeBitmap, kTypeImageWidth, 0x00FF00FF).value_or(QList<QPixmap>());
}

CFontComboBox::~CFontComboBox() = default;

void CFontComboBox::EnumerateFonts(uint8_t charSet)
{
    // The new list replaces the pointer; other boxes that copied the old list keep it.
    m_entries = std::make_shared<const QList<CFontEntry>>(m_enumerator->Enumerate(charSet));
    m_ownsEntries = true;
    FillList();
}

void CFontComboBox::CopyFontsFrom(const CFontComboBox& other)
{
    // Both boxes now hold the same immutable list through the shared pointer.
    m_entries = other.m_entries;
    m_ownsEntries = false;
    FillList();
}

void CFontComboBox::FillList()
{
    clear();
    QSet<QString> added;
    for (int i = 0; i < m_entries->size(); ++i) {
        const QString& name = (*m_entries)[i].fullName;
        // Only the first entry of a repeated name gets an item. Item numbers and entry indexes can
        // therefore differ, which is why the index travels as item data.
        if (added.contains(name))
            continue;
        added.insert(name);
        addItem(name, i);
    }
}

const CFontEntry* CFontComboBox::GetEntry(int item) const
{
    if (item < 0 || item >= count())
        return nullptr;
    bool ok = false;
    const int index = itemData(item).toInt(&ok);
    // Item data that is not an in-range index gives null.
    return ok && index >= 0 && index < m_entries->size() ? &(*m_entries)[index] : nullptr;
}

QFont CFontComboBox::ItemFont(int item) const
{
    const CFontEntry* entry = GetEntry(item);
    // Falls back to the box's own font when samples are off, the item has no entry, the font is a
    // symbol font, or it lacks a glyph for a character of its own name.
    if (!drawSamples || !entry || entry->symbol || !m_enumerator->CoversText(*entry, entry->fullName))
        return font();
    QFont sample(entry->fullName);
    sample.setPointSize(kSamplePoints);
    return sample;
}
