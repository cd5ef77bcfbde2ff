#pragma once

// The style editors' host over the design view: the view's editing scope,
// the page file it shows, the project's folders and save option, and a
// linked sheet's text served to this view alone at the sheet's address,
// which the page's LINK then takes without any change to the page.

#include "editor/css/ui/css_edit_host.h"

class CTheDoc;
class CViewDesign;

class CDesignCssHost : public ICssEditHost
{
public:
    // doc: the project of the page; null: the page's folder stands for it.
    CDesignCssHost(CViewDesign& view, CTheDoc* doc);

    IEditingScope& Scope() override;
    void SetDirty(bool dirty) override;
    QString PagePath() const override;
    QUrl PageUrl() const override;
    QString ProjectFolder() const override;
    QString PageFolder() const override;
    int32_t SaveOption() const override;
    void BackupFile(const QString& path) override;
    bool SetSheetOverride(const QUrl& url, const QByteArray& bytes) override;
    void RemoveSheetOverride(const QUrl& url) override;
    void ReloadLink(const QUrl& url) override;
    void DropCachedFiles() override;

private:
    CViewDesign& m_view;
    CTheDoc* m_doc;
};
