/*
 * Implements the concrete cell classes and the factory that makes them from type codes. Each
 * record starts with the state word, which older schemas of some classes lack when loading, then
 * the format index, then the class's value. SerializeValue carries only the value. Clone makes a
 * new empty cell that keeps the format index and a few class settings. Edit asks the grid's host
 * for an editor and takes back the result, and quietly does nothing when the grid has no host.
 * Most Draw methods pass their text to DrawTextContent. RegisterGridClasses makes the classes, and
 * the format, loadable from archives.
 */
#include "controls/grid/grid_cells.h"

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_host.h"
#include "controls/grid/grid_model.h"
#include "controls/grid/number_format.h"
#include "framework/core/interface_locale.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/system_utilities.h"
#include "framework/graphics/log_font.h"
#include "platform/archive/archive.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <mutex>

// Each class has its own tag, which a program can set. All start at 0.
uint32_t CGridCellText::ClassTag = 0;
uint32_t CGridCellDbl::ClassTag = 0;
uint32_t CGridCellFile::ClassTag = 0;
uint32_t CGridCellList::ClassTag = 0;
uint32_t CGridCellRadio::ClassTag = 0;

namespace {

// Messages and filters of the picture cells.
constexpr uint32_t kMetafileFilter = 1054;
constexpr uint32_t kBitmapFilter = 1055;
constexpr uint32_t kClipboardBusy = 1072;
constexpr uint32_t kClipboardDataGone = 1073;
constexpr uint32_t kNotAMetafile = 1077;
// Compared with the first four bytes of a file, read as a little-endian word. Only files whose
// first bytes match it are taken as metafiles.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The size of the header read before the check. Because readAll continues from there, the bits
// kept start after this header.
constexpr int kPlaceableHeaderSize = 22;

// Returns the language table's string for the id, or the built-in text when the table has none.
QString resourceString(uint32_t id, const char* fallback)
{
    return FindLangString(id).value_or(QString::fromLatin1(fallback));
}

CellEditRequest editRequest(const QRect& rect, const QString& text, int key, const CCellFormat& format)
{
    CellEditRequest request;
    request.rect = rect;
    request.text = text;
    request.key = key;
    request.font = format.Font;
    // Right takes precedence over Center; the codes are 2 right, 1 centre, 0 left.
    request.alignment = (format.TextFlags & CellText::Right) ? 2 : (format.TextFlags & CellText::Center) ? 1 : 0;
    return request;
}

// A changed text goes through the owner's check; only an accepted one is
// taken, and only then does the key that ended editing move the grid on.
bool takeValidatedText(CGridModel& grid, int row, int col, const CellEditResult& result, int& key, QString& target)
{
    // The key is cleared first, so an unchanged or rejected edit never moves the grid.
    key = 0;
    if (!result.changed)
        return false;
    QString text = result.text;
    // The check can change the text it is given, and whatever text passes is the one stored.
    if (!grid.ValidateCellText(row, col, text))
        return false;
    target = text;
    key = result.endKey;
    return true;
}

void serializeText(CArchive& ar, QString& text)
{
    if (ar.IsStoring())
        ar.WriteString(text);
    else
        text = ar.ReadString();
}

void serializeInt(CArchive& ar, int32_t& value)
{
    if (ar.IsStoring())
        ar.WriteInt32(value);
    else
        value = ar.ReadInt32();
}

template <class T>
T* cloneWithFormat(const CGridCell& from)
{
    // Only the format index carries over. The value and the state word, including read-only, start
    // fresh.
    T* cell = new T;
    cell->SetFormatIndex(from.GetFormatIndex());
    return cell;
}

} // namespace

// --- text ---------------------------------------------------------------

void CGridCellText::Serialize(CArchive& ar)
{
    // Records of schema 1 have no state word, so loading one leaves the state as it was. Storing
    // always writes it, which produces schema 2.
    if (ar.IsStoring() || ar.GetObjectSchema() >= 2)
        SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    serializeText(ar, m_text);
}

CGridCell* CGridCellText::Clone() const { return cloneWithFormat<CGridCellText>(*this); }

bool CGridCellText::Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format)
{
    IGridHost* host = grid.GetHost();
    if (!host)
        return false;
    CellEditRequest request = editRequest(rect, m_text, key, format);
    request.multiLine = format.TextFlags & CellText::WordBreak;
    request.border = true;
    return takeValidatedText(grid, row, col, host->EditText(request), key, m_text);
}

void CGridCellText::SerializeValue(CArchive& ar) { serializeText(ar, m_text); }

void CGridCellText::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, m_text);
}

bool CGridCellText::ClearValue()
{
    m_text.clear();
    return true;
}

// --- number -------------------------------------------------------------

const QStringList& CGridCellDbl::formatList() const
{
    // Cells with no list of their own share a single default list, built on first use.
    static const QStringList defaults = DefaultNumberFormats();
    return m_formats ? *m_formats : defaults;
}

void CGridCellDbl::Serialize(CArchive& ar)
{
    if (ar.IsStoring() || ar.GetObjectSchema() > 1)
        SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    if (ar.IsStoring()) {
        // The record always holds the double, even for an empty cell, unlike SerializeValue, which
        // leaves it out.
        ar.WriteByte(NumberFormatIndex);
        ar.WriteInt32(m_empty ? 1 : 0);
        ar.WriteDouble(m_value);
    } else {
        NumberFormatIndex = ar.ReadByte();
        m_empty = ar.ReadInt32() != 0;
        m_value = ar.ReadDouble();
    }
}

QString CGridCellDbl::GetText() const
{
    if (m_empty)
        return {};
    QString format = NumberFormat;
    if (format.isEmpty()) {
        const QStringList& list = formatList();
        // An index past the list is reset to 0 on the cell itself. With three formats, index 5
        // shows format 0 and stays 0. The "%lg" fallback is used only when the list is empty.
        if (NumberFormatIndex >= list.size())
            const_cast<CGridCellDbl*>(this)->NumberFormatIndex = 0;
        format = list.value(NumberFormatIndex, QStringLiteral("%lg"));
    }
    return FormatNumber(format, m_value, CInterfaceLocale::Numbers());
}

void CGridCellDbl::SetText(const QString& text)
{
    // The cell is marked empty before parsing, so blank or unparsable text leaves it empty and the
    // old number is hidden.
    m_empty = true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    double value = 0;
    bool overflow = false;
    const qsizetype end = ParseDouble(trimmed, value, overflow, CInterfaceLocale::Numbers());
    // The whole trimmed text has to parse: for "12abc" parsing stops at 2 of 5 characters, so the
    // cell stays empty. An overflowing number is turned away the same way.
    if (end != trimmed.size() || overflow)
        return;
    m_value = value;
    m_empty = false;
}

// Fixes the format text to the currently chosen list entry. After this, GetText uses it rather
// than the index, even if the list changes.
void CGridCellDbl::SelectFormat()
{
    const QStringList& list = formatList();
    if (NumberFormatIndex >= list.size())
        NumberFormatIndex = 0;
    NumberFormat = list.value(NumberFormatIndex);
}

CGridCell* CGridCellDbl::Clone() const
{
    auto* cell = cloneWithFormat<CGridCellDbl>(*this);
    cell->NumberFormatIndex = NumberFormatIndex;
    cell->NumberFormat = NumberFormat;
    // The format list is shared by the clone, not copied.
    cell->m_formats = m_formats;
    return cell;
}

bool CGridCellDbl::Edit(CGridModel& grid, const QRect& rect, int, int, int& key, const CCellFormat& format)
{
    IGridHost* host = grid.GetHost();
    if (!host)
        return false;
    // Number cells skip the owner's text check. The key that ended editing is passed on whether or
    // not anything changed.
    const CellEditResult result = host->EditText(editRequest(rect, GetText(), key, format));
    if (result.changed)
        SetText(result.text);
    key = result.endKey;
    return result.changed;
}

void CGridCellDbl::SerializeValue(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(m_empty ? 1 : 0);
        if (!m_empty)
            ar.WriteDouble(m_value);
    } else {
        m_empty = ar.ReadInt32() != 0;
        if (!m_empty)
            m_value = ar.ReadDouble();
    }
}

void CGridCellDbl::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, GetText());
}

bool CGridCellDbl::ClearValue()
{
    m_empty = true;
    return true;
}

// --- metafile -----------------------------------------------------------

void CGridCellMetaFile::SerializeMetaFile(CArchive& ar, CMetaFile& metaFile)
{
    // The layout is a version word (written as 1), width, height, byte count and the bytes.
    // Reading ignores the version.
    if (ar.IsStoring()) {
        ar.WriteInt32(1);
        ar.WriteInt32(metaFile.GetWidth());
        ar.WriteInt32(metaFile.GetHeight());
        ar.WriteInt32(int32_t(metaFile.GetBits().size()));
        ar.WriteBytes(metaFile.GetBits());
        return;
    }
    ar.ReadInt32(); // version
    const int32_t width = ar.ReadInt32();
    const int32_t height = ar.ReadInt32();
    const int32_t size = ar.ReadInt32();
    // A negative size fails the archive before any bytes are read.
    if (size < 0)
        ar.Fail(CArchiveException::genericException, QStringLiteral("negative metafile size %1").arg(size));
    const QByteArray bits = ar.ReadBytes(size);
    metaFile = CMetaFile(bits);
    // The size stored is applied after the bits are loaded, so it replaces whatever size the bits
    // give.
    metaFile.SetSize(width, height);
}

void CGridCellMetaFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring() || ar.GetObjectSchema() > 1)
        SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    SerializeMetaFile(ar, m_metaFile);
}

bool CGridCellMetaFile::PasteFromClipboard(CGridModel& grid)
{
    IGridHost* host = grid.GetHost();
    if (!host)
        return false;
    // No clipboard data means the clipboard could not be opened. Data without a WMF entry gets a
    // different message, and the cell keeps its metafile.
    const QMimeData* data = host->ClipboardData();
    if (!data) {
        host->ShowMessage(kClipboardBusy);
        return false;
    }
    const QByteArray bits = data->data(QStringLiteral("image/x-wmf"));
    if (bits.isEmpty()) {
        host->ShowMessage(kClipboardDataGone);
        return !m_metaFile.IsEmpty();
    }
    m_metaFile = CMetaFile(bits);
    return true;
}

bool CGridCellMetaFile::LoadFromFile(CGridModel& grid, QString path, bool report)
{
    IGridHost* host = grid.GetHost();
    // An empty path means the user is asked for one. Each failure path returns whether the cell
    // still holds a metafile, not whether this load worked.
    if (path.isEmpty()) {
        if (!host)
            return !m_metaFile.IsEmpty();
        path = host->AskOpenFileName(resourceString(kMetafileFilter, "Metafiles|*.wmf;*.emf|All Files|*.*|"));
        if (path.isEmpty())
            return !m_metaFile.IsEmpty();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Messages appear only when report is set and there is a host. A file shorter than the
        // header fails with no message at all.
        if (report && host)
            host->ShowMessage(0, {file.errorString()});
        return !m_metaFile.IsEmpty();
    }
    const QByteArray header = file.read(kPlaceableHeaderSize);
    if (header.size() < kPlaceableHeaderSize)
        return !m_metaFile.IsEmpty();
    const uint32_t key = uint8_t(header[0]) | uint8_t(header[1]) << 8 | uint8_t(header[2]) << 16
                         | uint32_t(uint8_t(header[3])) << 24;
    if (key != kPlaceableKey) {
        // Enhanced metafiles and other files are not held: nothing here can
        // use them, and storing them as Windows metafiles would corrupt the grid.
        if (report && host)
            host->ShowMessage(kNotAMetafile, {QFileInfo(path).fileName()});
        return !m_metaFile.IsEmpty();
    }
    m_metaFile = CMetaFile(file.readAll());
    return true;
}

CGridCell* CGridCellMetaFile::Clone() const { return cloneWithFormat<CGridCellMetaFile>(*this); }

bool CGridCellMetaFile::Edit(CGridModel& grid, const QRect&, int, int, int& key, const CCellFormat&)
{
    // Only a click or Return opens the file dialog; other keys leave the cell as it is.
    if (key != GridKey::Mouse && key != GridKey::Return)
        return false;
    return LoadFromFile(grid, QString(), true);
}

void CGridCellMetaFile::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, QString());
    // Cells under 8 pixels on a side get the background only, since the 3-pixel inset would leave
    // almost no frame.
    if (m_metaFile.IsEmpty() || rect.width() < 8 || rect.height() < 8)
        return;
    // Windows metafiles are not played here; a frame with a diagonal marks
    // that the cell holds one.
    const QRect frame = rect.adjusted(3, 3, -3, -3);
    dc.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(frame);
    dc.drawLine(frame.topLeft(), frame.bottomRight());
}

// --- image --------------------------------------------------------------

void CGridCellImage::Serialize(CArchive& ar)
{
    if (ar.IsStoring() || ar.GetObjectSchema() > 1)
        SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    m_bitmap.Serialize(ar);
}

void CGridCellImage::GetTextRect(QRect& rect) const
{
    // The text starts after the picture at the picture's full pixel width, even when Draw has
    // scaled it down.
    if (!m_bitmap.IsEmpty())
        rect.setLeft(rect.left() + m_bitmap.GetImage().width());
}

CGridCell* CGridCellImage::Clone() const { return cloneWithFormat<CGridCellImage>(*this); }

bool CGridCellImage::Edit(CGridModel& grid, const QRect& rect, int, int, int&, const CCellFormat&)
{
    IGridHost* host = grid.GetHost();
    if (!host)
        return false;
    const QString path = host->AskOpenFileName(resourceString(kBitmapFilter, "Bitmaps|*.bmp;*.dib|All Files|*.*|"));
    if (path.isEmpty())
        return false;
    // The old picture is released before loading, so a file that cannot be read leaves the cell
    // empty. The cell is repainted in either case.
    m_bitmap.Release();
    const bool loaded = m_bitmap.LoadFromFile(path);
    host->InvalidateRect(rect);
    return loaded;
}

void CGridCellImage::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    // Stretching covers the whole cell with the picture and paints no background first.
    if (StretchToCell) {
        m_bitmap.Draw(dc, rect);
        return;
    }
    dc.fillRect(rect, ColorRefToQColor(format.BackColor));
    if (rect.isEmpty() || m_bitmap.IsEmpty())
        return;
    QSize size = m_bitmap.GetImage().size();
    // The picture is shrunk to fit, never enlarged, and keeps its aspect ratio. A 200×100 picture
    // in a 100×80 cell becomes 100×50, centred. The 64-bit products avoid overflow, and max(1, …)
    // keeps the divisor from being zero when the first step leaves a height of 0.
    if (size.width() > rect.width())
        size = QSize(rect.width(), int(qint64(size.height()) * rect.width() / size.width()));
    if (size.height() > rect.height())
        size = QSize(int(qint64(size.width()) * rect.height() / std::max(1, size.height())), rect.height());
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect.center());
    m_bitmap.Draw(dc, target);
}

// --- file and list ------------------------------------------------------

void CGridCellFile::Serialize(CArchive& ar)
{
    // File cells always have a state word, with no schema check. The browse mode follows the text.
    SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    serializeText(ar, m_text);
    serializeInt(ar, BrowseMode);
}

CGridCell* CGridCellFile::Clone() const
{
    auto* cell = cloneWithFormat<CGridCellFile>(*this);
    cell->BrowseMode = BrowseMode;
    return cell;
}

bool CGridCellFile::Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format)
{
    IGridHost* host = grid.GetHost();
    if (!host)
        return false;
    // The host's file-name editor runs with this cell's browse mode. The result goes through the
    // owner's text check, like a text cell.
    return takeValidatedText(grid, row, col, host->EditFileName(editRequest(rect, m_text, key, format), BrowseMode),
                             key, m_text);
}

void CGridCellFile::SerializeValue(CArchive& ar) { serializeText(ar, m_text); }

void CGridCellFile::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, m_text);
}

bool CGridCellFile::ClearValue()
{
    m_text.clear();
    return true;
}

void CGridCellList::Serialize(CArchive& ar)
{
    SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    serializeText(ar, m_text);
}

CGridCell* CGridCellList::Clone() const
{
    auto* cell = cloneWithFormat<CGridCellList>(*this);
    cell->Choices = Choices;
    return cell;
}

bool CGridCellList::Edit(CGridModel& grid, const QRect& rect, int, int, int& key, const CCellFormat& format)
{
    IGridHost* host = grid.GetHost();
    if (!host)
        return false;
    // A cell without choices offers an empty list. Change is judged by comparing text, and list
    // picks skip the owner's text check.
    const CellEditResult result = host->EditList(editRequest(rect, m_text, key, format), Choices ? *Choices : QStringList());
    key = result.endKey;
    if (result.text == m_text)
        return false;
    m_text = result.text;
    return true;
}

void CGridCellList::SerializeValue(CArchive& ar) { serializeText(ar, m_text); }

void CGridCellList::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, m_text);
}

bool CGridCellList::ClearValue()
{
    m_text.clear();
    return true;
}

// --- check and radio ----------------------------------------------------

void CGridCellButton::Serialize(CArchive& ar)
{
    // Check and radio cells share this record: state, format index, then the button state word.
    SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    serializeInt(ar, ButtonState);
}

QString CGridCellButton::GetText() const
{
    return IsChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void CGridCellButton::SetText(const QString& text)
{
    // An empty string or "0" clears every button bit. Any other text sets only Checked and leaves
    // the other bits alone.
    if (text.isEmpty() || text == QStringLiteral("0"))
        ClearValue();
    else
        ButtonState |= Checked;
}

void CGridCellButton::SerializeValue(CArchive& ar) { serializeInt(ar, ButtonState); }

void CGridCellButton::Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, QString());
    // The background comes first, so focus and selection show behind the button. The button is
    // inset 2 pixels at the top and bottom, and nothing is drawn when the grid has no host.
    if (IGridHost* host = grid.GetHost())
        host->DrawButton(dc, rect.adjusted(0, 2, 0, -2), GetCellType() == CellType::Radio, IsChecked());
}

bool CGridCellButton::ClearValue()
{
    ButtonState = 0;
    return true;
}

CGridCell* CGridCellCheck::Clone() const { return cloneWithFormat<CGridCellCheck>(*this); }

bool CGridCellCheck::Edit(CGridModel&, const QRect&, int, int, int& key, const CCellFormat&)
{
    // Only a click or Space toggles. The key is cleared every time, so the grid does not move
    // after a check.
    const bool toggles = key == GridKey::Mouse || key == GridKey::Space;
    key = 0;
    if (!toggles)
        return false;
    ButtonState ^= Checked;
    return true;
}

CGridCell* CGridCellRadio::Clone() const { return cloneWithFormat<CGridCellRadio>(*this); }

bool CGridCellRadio::Edit(CGridModel&, const QRect&, int, int, int& key, const CCellFormat&)
{
    // A checked radio cell cannot be unchecked here, and in that case the key is left as it came
    // in.
    if (IsChecked())
        return false;
    const bool checks = key == GridKey::Mouse || key == GridKey::Space;
    key = 0;
    if (!checks)
        return false;
    ButtonState |= Checked;
    return true;
}

// --- tree ---------------------------------------------------------------

CGridCellTreeBase::CGridCellTreeBase()
{
    // New tree cells start with this fixed state word instead of 0.
    SetStateWord(0x4800);
}

CGridCellTreeBase::~CGridCellTreeBase()
{
    // The cell leaves its parent's list and clears its children's parent links, so no other cell
    // keeps a pointer to it once it is freed.
    SetParentCell(nullptr);
    for (CGridCellTreeBase* child : m_children)
        child->m_parent = nullptr;
}

void CGridCellTreeBase::SetParentCell(CGridCellTreeBase* parent)
{
    // The cell is removed from the old parent's list before being added to the new one. Setting
    // the same parent again moves the cell to the end of the list.
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
}

void CGridCellTreeBase::Serialize(CArchive& ar)
{
    SerializeState(ar);
    int32_t format = GetFormatIndex();
    serializeInt(ar, format);
    SetFormatIndex(format);
    serializeText(ar, m_text);
}

bool CGridCellTreeBase::Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format)
{
    // With no text shown, no editor runs and the call reports a change directly.
    if (GetState() & CellState::TreeNoText)
        return true;
    return CGridCellText::Edit(grid, rect, row, col, key, format);
}

void CGridCellTreeBase::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat& format)
{
    DrawTextContent(dc, rect, format, (GetState() & CellState::TreeNoText) ? QString() : m_text);
}

bool CGridCellTreeBase::HitTest(const QPoint&, const QRect&, bool& onButton) const
{
    onButton = false;
    return false;
}

void CGridCellTreeBase::AddTreeExtent(QSize& size) const
{
    // Each level takes GetButtonSize() + 9 pixels, counting level 0 as one step. With a button
    // size of 9, level 2 adds 3 × 18 = 54 pixels. A negative Level means the cell has no tree
    // part.
    if (Level >= 0)
        size.rwidth() += (Level + 1) * (GetButtonSize() + 9);
}

bool CGridCellTreeBase::GetTreeRect(QRect& rect) const
{
    if (Level < 0)
        return false;
    rect.setWidth((Level + 1) * (GetButtonSize() + 9));
    return true;
}

void CGridCellTreeBase::DrawButton(QPainter&, const QRect&) {}

bool CGridCellTreeBase::GetButtonRect(QRect& rect) const
{
    if (Level < 0)
        return false;
    // The button goes in the last indent step, after Level full steps plus the inset, and is
    // centred vertically in the row.
    const int indent = Level * (GetButtonSize() + 9);
    rect = QRect(rect.left() + indent + GetButtonInset(), rect.center().y() - GetButtonSize() / 2, GetButtonSize(),
                 GetButtonSize());
    return true;
}

bool CGridCellTreeBase::GetIndentRect(QRect& rect, int level) const
{
    // Gives the single indent step for the given level, starting at the rect's left edge.
    if (Level < 0 || level < 0)
        return false;
    rect.setLeft(rect.left() + level * (GetButtonSize() + 9));
    rect.setWidth(GetButtonSize() + 9);
    return true;
}

CGridCell* CGridCellTree::Clone() const { return cloneWithFormat<CGridCellTree>(*this); }

CGridCell* CGridCellTreeCheck::Clone() const { return cloneWithFormat<CGridCellTreeCheck>(*this); }

void CGridCellTreeCheck::GetTextRect(QRect& rect) const
{
    // CheckRect is set only by Draw, so before the first paint the text area is left unchanged.
    if (!CheckRect.isNull())
        rect.setLeft(CheckRect.right() + 1);
}

bool CGridCellTreeCheck::Edit(CGridModel& grid, const QRect& rect, int row, int col, int& key, const CCellFormat& format)
{
    // A click inside the box drawn last time toggles the tree check. Hit-testing depends on an
    // earlier Draw having recorded the box, and other clicks fall through to editing the text
    // beside it.
    if (key == GridKey::Mouse && CheckRect.contains(grid.LastMousePoint)) {
        SetStateWord(GetState() ^ CellState::TreeChecked);
        key = 0;
        return true;
    }
    QRect textRect = rect;
    GetTextRect(textRect);
    return CGridCellTreeBase::Edit(grid, textRect, row, col, key, format);
}

void CGridCellTreeCheck::Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int, int, const CCellFormat& format)
{
    const int boxWidth = 17; // the height of a horizontal scroll bar
    // The box runs the full height of the cell. Its place is stored for Edit and GetTextRect to
    // use.
    CheckRect = QRect(rect.left(), rect.top(), boxWidth, rect.height());
    if (IGridHost* host = grid.GetHost())
        host->DrawButton(dc, CheckRect, false, GetState() & CellState::TreeChecked);
    // Check-only cells draw just the box, with no background or text.
    if (GetState() & CellState::CheckOnly)
        return;
    QRect textRect = rect;
    // The text starts 2 pixels after the box.
    textRect.setLeft(CheckRect.right() + 1 + 2);
    DrawTextContent(dc, textRect, format, (GetState() & CellState::TreeNoText) ? QString() : m_text);
}

// --- progress -----------------------------------------------------------

void CGridCellProgress::Serialize(CArchive& ar)
{
    // Progress records store no format index. Loading sets the index to 0, so these cells always
    // use the first format.
    SerializeState(ar);
    serializeInt(ar, Min);
    serializeInt(ar, Max);
    serializeInt(ar, Value);
    int32_t colour = int32_t(BarColor);
    serializeInt(ar, colour);
    BarColor = WinApi::COLORREF(colour);
    if (ar.IsLoading())
        SetFormatIndex(0);
}

CGridCell* CGridCellProgress::Clone() const { return cloneWithFormat<CGridCellProgress>(*this); }

void CGridCellProgress::SerializeValue(CArchive& ar) { serializeInt(ar, Value); }

QRect CGridCellProgress::BarRect(const QRect& rect) const
{
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    // An empty or reversed range, or a cell too narrow for the 1-pixel inset, draws no bar.
    if (Max <= Min || inner.width() <= 0)
        return {};
    const int64_t span = int64_t(Max) - Min;
    const int64_t done = std::clamp<int64_t>(int64_t(Value) - Min, 0, span);
    // With Min 0, Max 200, Value 50 and an inner width of 100, the bar is 100 × 50 / 200 = 25
    // pixels. Values outside the range are clamped, and the 64-bit span keeps a wide range from
    // overflowing.
    const int width = int(inner.width() * done / span);
    return width > 0 ? QRect(inner.left(), inner.top(), width, inner.height()) : QRect();
}

void CGridCellProgress::Draw(QPainter& dc, CGridModel&, const QRect& rect, int, int, const CCellFormat&)
{
    // Only the bar is painted. There is no background and no state highlight, so the rest of the
    // cell keeps what was drawn before.
    const QRect bar = BarRect(rect);
    if (!bar.isEmpty())
        dc.fillRect(bar, ColorRefToQColor(BarColor));
}

bool CGridCellProgress::ClearValue()
{
    Value = Min;
    return true;
}

// --- factory ------------------------------------------------------------

CGridCell* CreateCellOfType(int typeCode)
{
    // Codes with no class here, such as 5, return null, as do unknown codes.
    switch (typeCode) {
    case CellType::Text: return new CGridCellText;
    case CellType::Number: return new CGridCellDbl;
    case CellType::Image: return new CGridCellImage;
    case CellType::MetaFile: return new CGridCellMetaFile;
    case CellType::Check: return new CGridCellCheck;
    case CellType::Radio: return new CGridCellRadio;
    case CellType::File: return new CGridCellFile;
    case CellType::List: return new CGridCellList;
    case CellType::Tree: return new CGridCellTree;
    case CellType::TreeCheck: return new CGridCellTreeCheck;
    case CellType::Progress: return new CGridCellProgress;
    default: return nullptr;
    }
}

void RegisterGridClasses(ArchiveClassRegistry& registry)
{
    // The text class accepts schema 1 or 2; the other classes use the registry's default check.
    registry.add<CGridCellText>([](uint16_t schema) { return schema == 1 || schema == 2; });
    registry.add<CGridCellDbl>();
    registry.add<CGridCellMetaFile>();
    registry.add<CGridCellImage>();
    registry.add<CGridCellBitmap>();
    registry.add<CGridCellFile>();
    registry.add<CGridCellList>();
    registry.add<CGridCellCheck>();
    registry.add<CGridCellRadio>();
    registry.add<CGridCellTree>();
    registry.add<CGridCellTreeCheck>();
    registry.add<CGridCellProgress>();
    registry.add<CCellFormat>();
}
