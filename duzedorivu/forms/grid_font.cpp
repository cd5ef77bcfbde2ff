/*
 * Keeps one grid font for the whole process. The first GridLogFont call reads it from the profile
 * and caches it, and SetGridLogFont replaces the cache and writes the profile, so later calls see
 * the new record without reading again.
 */
#include "duzedorivu/forms/grid_font.h"

#include "framework/core/display_metrics.h"
#include "framework/graphics/log_font.h"
#include "platform/classlib/win_app.h"
#include "platform/winapi/crt_number.h"

#include <optional>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kGridFontEntry = QStringLiteral("GridFont");

// A function-local static that stays empty until the first GridLogFont or SetGridLogFont call.
std::optional<WinApi::LOGFONT>& current()
{
    static std::optional<WinApi::LOGFONT> font;
    return font;
}

} // namespace

WinApi::LOGFONT DefaultGridLogFont()
{
    WinApi::LOGFONT font;
    // Scales 16 pixels at 96 dpi to the screen: 144 dpi gives 24.
    font.lfHeight = WinApi::mulDiv(16, CDisplayMetrics::Get().GetVerticalDpi(), 96);
    font.lfCharSet = 1;       // default character set
    font.lfOutPrecision = 4;  // outline fonts preferred
    font.lfClipPrecision = 2; // stroke clipping
    WinApi::setFaceName(font, u"Courier New");
    return font;
}

WinApi::LOGFONT ReadGridLogFont()
{
    WinApi::LOGFONT font = DefaultGridLogFont();
    QByteArray stored;
    // fromBytes takes exactly one record and leaves the default otherwise.
    if (CWinApp* app = AfxGetApp(); app && app->GetProfileBinary(kSettings, kGridFontEntry, stored))
        WinApi::fromBytes(stored, &font);
    return font;
}

const WinApi::LOGFONT& GridLogFont()
{
    if (!current())
        current() = ReadGridLogFont();
    return *current();
}

QFont GridFont()
{
    QFont font = LogFontToQFont(GridLogFont());
    font.setStyleHint(QFont::TypeWriter); // the face may be missing: stay fixed-pitch
    return font;
}

void SetGridLogFont(const WinApi::LOGFONT& font)
{
    current() = font;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileBinary(kSettings, kGridFontEntry, WinApi::toBytes(font));
}
