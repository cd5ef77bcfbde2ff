#pragma once

// Waiting on the engine in tests: events keep running until a condition
// holds, and scripts run in a page with their result.

#include "platform/classlib/message_box_recorder.h"
#include "platform/webview/html_view.h"
#include "platform/webview/web_host_page.h"
#include "tests/support/wait_for.h"

#include <QTemporaryDir>
#include <QVariant>
#include <QWebEngineScript>

#include <functional>

#include <gtest/gtest.h>

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    return TestSupport::WaitFor(condition, timeoutMs);
}

inline QVariant runScript(CHtmlView& view, const QString& script, quint32 world = QWebEngineScript::MainWorld)
{
    bool done = false;
    QVariant result;
    view.page()->runJavaScript(script, world, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; })) << script.toStdString();
    return result;
}

inline bool loadPage(CHtmlView& view, const QString& target)
{
    view.Navigate(target);
    return view.WaitForDocumentComplete(15000);
}

// A shown view, a recorder answering its dialogs and a folder for pages.
template <class View>
class EngineViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        view.resize(800, 600);
        view.show();
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    bool load(const QString& target) { return loadPage(view, target); }

    QTemporaryDir dir;
    MessageBoxRecorder recorder;
    View view;
};
