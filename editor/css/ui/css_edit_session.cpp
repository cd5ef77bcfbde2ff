/*
 * Carries the style editors' changes into the page through the host. Open begins the host's
 * editing scope and loads the sheets from its mirror. From then on, Commit and the rule and sheet
 * operations push each change at once: STYLE text and LINK edits go in as titled undo units, and a
 * linked file's text is served at its live address and followed by a LINK reload. m_overridden
 * records every address served this way, so RemoveSheet and end can take those texts back off. end
 * is the one exit, shared by Close, Cancel and the destructor.
 */
#include "editor/css/ui/css_edit_session.h"

#include "editor/css/ui/css_edit_host.h"
#include "editor/css/ui/css_edit_ids.h"
#include "platform/classlib/message_box.h"

#include <QFileInfo>

namespace {

QString unitTitle()
{
    return LoadResourceString(IDS_CSS_UNIT_TITLE, QStringLiteral("Formatting"));
}

// What the page is served for a linked sheet: UTF-8 with a byte-order
// mark, which wins over any @charset of the text.
QByteArray servedBytes(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

CssEditSession::CssEditSession(ICssEditHost& host)
    : m_host(host)
{
}

CssEditSession::~CssEditSession()
{
    if (m_open)
        end(false);
}

bool CssEditSession::Open()
{
    // A second Open fails without touching the scope, and m_open is set only after Begin succeeds,
    // so a failed Begin leaves nothing for end to undo.
    if (m_open || !m_host.Scope().Begin())
        return false;
    m_open = true;
    m_sheets.Load(m_host.Scope().Mirror(), m_host.PagePath());
    return true;
}

QString CssEditSession::LabelOf(const CssPageSheet& sheet)
{
    if (sheet.kind == CssPageSheet::StyleElement || sheet.href.isEmpty())
        return QStringLiteral("<Local>");
    return sheet.href;
}

QString CssEditSession::BasePathOf(const CssPageSheet& sheet) const
{
    // Only a linked sheet with a non-empty path uses its own folder, e.g. "/site/css/main.css"
    // gives "/site/css/"; any other sheet falls back to the page folder.
    if (sheet.kind == CssPageSheet::LinkedFile && !sheet.path.isEmpty())
        return QFileInfo(sheet.path).absolutePath() + QLatin1Char('/');
    return m_host.PageFolder();
}

QUrl CssEditSession::liveUrl(const CssPageSheet& sheet) const
{
    const QUrl page = m_host.PageUrl();
    return page.isEmpty() ? sheet.url : page.resolved(QUrl(sheet.href)).adjusted(QUrl::RemoveFragment);
}

bool CssEditSession::Commit(CssPageSheet& sheet)
{
    if (!m_open)
        return false;
    // A linked sheet's text is only served, never put into a unit, so its commit reports success
    // even when the host cannot serve it.
    if (sheet.kind == CssPageSheet::StyleElement)
        return commitStyleElement(sheet);
    showLinked(sheet);
    return true;
}

bool CssEditSession::commitStyleElement(CssPageSheet& sheet)
{
    const QString text = sheet.sheet.cssText();
    // Text that is unchanged opens no unit, so a repeated commit adds nothing to the undo history.
    if (sheet.element.textContent() == text)
        return true;
    const UnitOutcome outcome = m_host.Scope().Unit(unitTitle(), [&](HtmlDocument&) { sheet.element.setInnerText(text); });
    if (outcome == UnitOutcome::Applied)
        return true;
    // The page kept its text; so does the sheet.
    sheet.sheet.setCssText(sheet.element.textContent());
    return false;
}

void CssEditSession::showLinked(CssPageSheet& sheet)
{
    const QUrl url = liveUrl(sheet);
    if (!m_host.SetSheetOverride(url, servedBytes(sheet.sheet.cssText())))
        return; // the page did not load it through an address we serve: it shows after the next load
    // An address is recorded only once it is actually served; being a set, it stays single across
    // repeated commits of the same sheet.
    m_overridden.insert(url);
    m_host.ReloadLink(url);
}

CssStyleRule* CssEditSession::NewRule(CssPageSheet& sheet, const QString& selector, const CssStyleRule* before)
{
    if (!m_open)
        return nullptr;
    // The rule goes into the sheet object first with a one-space body and is then committed; on
    // refusal the pointer is withheld.
    CssStyleRule* rule = sheet.sheet.insertRule(selector, QStringLiteral(" "), before);
    return Commit(sheet) ? rule : nullptr;
}

bool CssEditSession::DeleteRule(CssPageSheet& sheet, const CssStyleRule* rule)
{
    if (!m_open || !sheet.sheet.removeRule(rule))
        return false;
    return Commit(sheet);
}

CssStyleRule* CssEditSession::CopyRule(const CssStyleRule& rule, CssPageSheet& target, const CssStyleRule* before)
{
    if (!m_open)
        return nullptr;
    CssStyleRule* copy = target.sheet.insertRule(rule.selectorText(), rule.style().cssText(), before);
    return Commit(target) ? copy : nullptr;
}

CssPageSheet* CssEditSession::AddSheet(const QString& href)
{
    if (!m_open || href.isEmpty())
        return nullptr;
    HtmlElement link;
    // link stays empty unless the unit's lambda runs, so it is checked after the unit as well as
    // the outcome.
    const UnitOutcome outcome = m_host.Scope().Unit(unitTitle(), [&](HtmlDocument& page) {
        HtmlElement parent = page.head();
        if (!parent)
            parent = page.documentElement();
        link = page.createElement(QStringLiteral("link"));
        link.setAttribute(QStringLiteral("rel"), QStringLiteral("stylesheet"));
        link.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
        link.setAttribute(QStringLiteral("href"), href);
        parent.appendChild(link);
    });
    if (outcome != UnitOutcome::Applied || !link)
        return nullptr;
    return m_sheets.AddLinkedSheet(link);
}

bool CssEditSession::RemoveSheet(CssPageSheet& sheet)
{
    if (!m_open || sheet.kind != CssPageSheet::LinkedFile)
        return false;
    HtmlElement element = sheet.element;
    if (m_host.Scope().Unit(unitTitle(), [&](HtmlDocument&) { element.remove(); }) != UnitOutcome::Applied)
        return false;
    // The live address is taken while the sheet still exists; its served text is removed only if
    // one was set.
    const QUrl url = liveUrl(sheet);
    if (m_overridden.remove(url))
        m_host.RemoveSheetOverride(url);
    return m_sheets.RemoveSheet(&sheet);
}

bool CssEditSession::HasChangedLinkedSheets() const
{
    for (const auto& sheet : Sheets())
        if (sheet->kind == CssPageSheet::LinkedFile && sheet->changed())
            return true;
    return false;
}

bool CssEditSession::HasChangedLocalSheets() const
{
    for (const auto& sheet : Sheets())
        if (sheet->kind == CssPageSheet::StyleElement && sheet->changed())
            return true;
    return false;
}

CssPageSheets::WriteResult CssEditSession::WriteChangedSheets()
{
    // Counts the changed linked sheets. E.g. 3 changed, 1 failed and 1 outside gives 2 < 3, so at
    // least one file was written and the engine's cached files are dropped; with all 3 failed or
    // outside, nothing is dropped.
    int changed = 0;
    for (const auto& sheet : Sheets())
        changed += sheet->kind == CssPageSheet::LinkedFile && sheet->changed();
    CssPageSheets::WriteResult result = m_sheets.WriteLinkedSheets(m_host.ProjectFolder(), [this](const QString& path) {
        if (QFileInfo::exists(path))
            m_host.BackupFile(path);
    });
    if (result.failed.size() + result.outside.size() < changed)
        m_host.DropCachedFiles();
    return result;
}

void CssEditSession::Close()
{
    if (m_open)
        end(true);
}

void CssEditSession::Cancel()
{
    if (!m_open)
        return;
    bool styleChanged = false;
    for (const auto& sheet : Sheets()) {
        if (!sheet->changed())
            continue;
        sheet->sheet.setCssText(sheet->originalText);
        styleChanged = styleChanged || sheet->kind == CssPageSheet::StyleElement;
    }
    if (styleChanged) {
        m_host.Scope().Unit(unitTitle(), [&](HtmlDocument&) {
            for (const auto& sheet : Sheets())
                if (sheet->kind == CssPageSheet::StyleElement && sheet->element.textContent() != sheet->originalText)
                    sheet->element.setInnerText(sheet->originalText);
        });
    }
    // The set is copied because end clears m_overridden; the reloads come after the overrides are
    // removed, so each LINK loads its file rather than the served text.
    const QSet<QUrl> shown = m_overridden;
    end(false);
    // The page takes the files again.
    for (const QUrl& url : shown)
        m_host.ReloadLink(url);
}

void CssEditSession::end(bool markLocal)
{
    // Only Close passes true.
    if (markLocal && HasChangedLocalSheets())
        m_host.SetDirty(true);
    for (const QUrl& url : std::as_const(m_overridden))
        m_host.RemoveSheetOverride(url);
    m_overridden.clear();
    m_host.Scope().End();
    m_open = false;
}
