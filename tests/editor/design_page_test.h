#pragma once

// A design view showing one page of a temporary folder, in design mode with
// its first state recorded, for tests that work on the page as a person does.

#include "editor/view_design.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QWebEngineScript>

class DesignPageTest : public EngineViewTest<CViewDesign>
{
protected:
    explicit DesignPageTest(const char* page) : m_page(page) {}

    void SetUp() override
    {
        EngineViewTest<CViewDesign>::SetUp();
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("s/page.html")), m_page));
        view.NavigateTo(path(QStringLiteral("s/page.html")));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        ASSERT_TRUE(waitUntil([&] { return app(QStringLiteral("document.designMode")).toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
    }
    // A script in the bridge's world, with its result.
    QVariant app(const QString& script) { return runScript(view, script, QWebEngineScript::ApplicationWorld); }

private:
    const char* m_page;
};
