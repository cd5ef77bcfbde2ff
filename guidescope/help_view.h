#pragma once

// Guidescope's view: topic pages in the web engine. Pages are served only
// from the folder of the open package (and the start page from the
// program's resources). A page that cannot be shown leaves no error page:
// a page of the package whose file name is a topic is looked for at that
// topic's own page, once per navigation, and otherwise the page shown
// stays. Scripts of the pages may ask window.external.GetLangId().

#include "platform/webview/html_view.h"
#include "reporter/touchtree/touch_tree_model.h"

#include <QString>

class CHelpPackage;

inline constexpr CommandId ID_HELP_BACK = 8054;
inline constexpr CommandId ID_HELP_FORWARD = 8055;

class CHelpView : public CHtmlView, public CTouchTreeNotifier
{
    Q_OBJECT
public:
    explicit CHelpView(QWidget* parent = nullptr);

    // A page of the package (a local path, possibly with "?" and a query);
    // empty shows the start page.
    void NavigateTopic(const QString& path);
    // The start page of the program's resources.
    static QString StartPage();

    // The address of the page shown last (a local path for the package's pages).
    const QString& GetCurrentAddress() const { return m_current; }
    bool CanGoBack() const { return m_backEnabled; }
    bool CanGoForward() const { return m_forwardEnabled; }

    // Prints through the print dialog, with the print template when one is
    // set up: the profile text "PrintTemplate" of "Settings", else
    // "PrintTemplate.html" beside the program; none while Ctrl is held.
    void PrintTopic(bool preview);
    // The template PrintTopic would use now; empty for none.
    QString PrintTemplate() const;

    void OnInitialUpdate() override;
    void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel) override;
    void OnDocumentComplete(const QString& url) override;
    void OnNavigateError(const QString& url, int status, bool& cancel) override;
    void OnHistoryChange(bool canGoBack, bool canGoForward) override;
    void OnFilePrint() override;
    void OnFilePrintPreview() override;

    // From the contents and the index.
    void OnSelectionChanged(CTouchTreeModel* tree, CTouchTreeItem* item) override;

private:
    // A page of the package that could not be shown: its topic's own page,
    // when that is another page and this navigation has not tried it yet.
    void RetryAtTopicPage(const QString& failedPath);

    QString m_current;
    bool m_backEnabled = false;
    bool m_forwardEnabled = false;
    bool m_retried = false;
};
