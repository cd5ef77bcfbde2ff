#pragma once

// A design view for the style editors' tests: an editing scope over an
// off-screen page that records each unit's title (and can refuse units), and
// a host that records what would reach the live page outside the journal.

#include "editor/css/ui/css_edit_host.h"

#include <QHash>
#include <QStringList>

class FakeCssScope : public IEditingScope
{
public:
    explicit FakeCssScope(const QString& html) : m_mirror(HtmlDocument::fromText(html)) {}

    bool Begin() override
    {
        if (m_open || !canBegin)
            return false;
        ++begins;
        return m_open = true;
    }
    bool InScope() const override { return m_open; }
    HtmlDocument& Mirror() override { return m_mirror; }
    const DesignSelection& Selection() const override { return selection; }
    // A refused unit leaves the mirror as it was (its nodes too), as the
    // page's rollback does.
    UnitOutcome RunUnit(const QString& title, const std::function<void(HtmlDocument&)>& change) override
    {
        if (!m_open)
            return UnitOutcome::NoScope;
        if (refuse)
            return UnitOutcome::Refused;
        change(m_mirror);
        titles << title;
        return UnitOutcome::Applied;
    }
    void End() override
    {
        if (m_open)
            ++ends;
        m_open = false;
    }

    bool canBegin = true;
    bool refuse = false;
    int begins = 0;
    int ends = 0;
    QStringList titles;
    DesignSelection selection;

private:
    HtmlDocument m_mirror;
    bool m_open = false;
};

class FakeCssEditHost : public ICssEditHost
{
public:
    // The page file lies in pageFolder; the view loaded it from pageUrl.
    FakeCssEditHost(const QString& html, const QString& projectFolder, const QString& pageFile, const QUrl& pageUrl)
        : scope(html)
        , m_project(projectFolder)
        , m_page(pageFile)
        , m_url(pageUrl)
    {
    }

    IEditingScope& Scope() override { return scope; }
    void SetDirty(bool on) override { dirty = on; }
    QString PagePath() const override { return m_page; }
    QUrl PageUrl() const override { return m_url; }
    QString ProjectFolder() const override { return m_project; }
    QString PageFolder() const override { return m_page.left(m_page.lastIndexOf(QLatin1Char('/')) + 1); }
    int32_t SaveOption() const override { return saveOption; }
    void BackupFile(const QString& path) override { backups << path; }
    bool SetSheetOverride(const QUrl& url, const QByteArray& bytes) override
    {
        if (url.scheme() != m_url.scheme())
            return false;
        overrides.insert(url, bytes);
        return true;
    }
    void RemoveSheetOverride(const QUrl& url) override { overrides.remove(url); }
    void ReloadLink(const QUrl& url) override { reloads << url; }
    void DropCachedFiles() override { ++cacheDrops; }

    FakeCssScope scope;
    bool dirty = false;
    int32_t saveOption = 1;
    QStringList backups;
    QHash<QUrl, QByteArray> overrides;
    QList<QUrl> reloads;
    int cacheDrops = 0;

private:
    QString m_project;
    QString m_page;
    QUrl m_url;
};
