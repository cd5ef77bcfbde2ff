// ctest-label: designview;webengine
// The undo and redo buttons' arrows list the design page's steps and take
// back as many as the person chooses; with another tab in front they do
// nothing.
#include "editor/editor_ids.h"
#include "editor/html_undo_button.h"
#include "editor/main_frame.h"
#include "editor/page_views_setup.h"
#include "editor/view_design.h"
#include "editor/view_source.h"
#include "editor/view_tab_html.h"
#include "framework/widgets/undo_history_popup.h"
#include "platform/classlib/tool_bar.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QPointer>
#include <QToolButton>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

// Answers the step lists opened while it lives like a person: `rows` entries
// taken, or Esc. It answers when a list is shown, so the answer never depends
// on how fast the machine is, and it dies with its step, so it can never
// answer a later step's list.
class PopupAnswer : public QObject
{
public:
    PopupAnswer(int rows, QStringList* shown)
        : m_rows(rows)
        , m_shown(shown)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* popup = qobject_cast<CUndoHistoryPopup*>(watched);
        if (popup && event->type() == QEvent::Show) {
            // The popup's own loop is not running yet while it is being shown.
            QMetaObject::invokeMethod(this, [this, guard = QPointer<CUndoHistoryPopup>(popup)] {
                if (guard)
                    answer(guard);
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(CUndoHistoryPopup* popup) const
    {
        CUndoHistoryList* list = popup->GetList();
        ASSERT_TRUE(list);
        *m_shown = popup->GetItems();
        if (m_rows > 0) {
            const QPointF at(10, (m_rows - 1) * list->GetRowHeight() + list->GetRowHeight() / 2);
            QMouseEvent move(QEvent::MouseMove, at, list->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &move);
        }
        QKeyEvent end(QEvent::KeyPress, m_rows > 0 ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &end);
    }

    int m_rows;
    QStringList* m_shown;
};

TEST(HtmlUndoButtonTest, TheArrowUndoesTheStepsChosen)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(TestSupport::writeFile(page, "<html><head><title>T</title></head><body><p id=\"a\">one</p></body></html>"));
    CMainFrame frame;
    CViewTabHtml* pages = CreatePageViews(&frame, nullptr, QString());
    frame.AddView(pages);
    frame.resize(1000, 700);
    frame.show();
    frame.ActivateDesignPage();
    pages->OpenPage(page, page);
    CViewDesign& design = *pages->GetDesignView();
    ASSERT_TRUE(waitUntil([&] { return !design.History().Current().body.isEmpty(); }));
    for (const char* title : {"First", "Second", "Third"}) {
        ASSERT_EQ(design.Scope().RunCommand(QString::fromLatin1(title), [title](HtmlDocument& d) {
            d.elementById(QStringLiteral("a")).setInnerText(QString::fromLatin1(title));
        }), UnitOutcome::Applied);
    }

    auto* button = qobject_cast<QToolButton*>(frame.GetToolBar()->ButtonOf(ID_EDIT_UNDO_DESIGN));
    ASSERT_TRUE(button);
    ASSERT_TRUE(waitUntil([&] { frame.UpdateCommandUI(); return button->isEnabled(); }));
    QStringList shown;
    {
        const PopupAnswer takeTwo(2, &shown);
        const QPointF arrow(button->width() - 3, button->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, arrow, button->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Third"), QStringLiteral("Second"), QStringLiteral("First")}));
    EXPECT_EQ(design.History().UndoTitles(), QStringList{QStringLiteral("First")});
    EXPECT_EQ(runScript(design, QStringLiteral("document.getElementById('a').textContent"), QWebEngineScript::ApplicationWorld)
                  .toString(),
              QStringLiteral("First"));

    // Esc takes nothing; with the HTML tab in front the arrow shows nothing.
    auto* attached = frame.GetToolBar()->findChild<CHtmlUndoButton*>(QStringLiteral("HtmlUndoButton%1").arg(ID_EDIT_UNDO_DESIGN));
    ASSERT_TRUE(attached);
    // The page takes no step while the engine still applies the last one.
    ASSERT_TRUE(waitUntil([&] { frame.UpdateCommandUI(); return button->isEnabled(); }));
    shown.clear();
    {
        const PopupAnswer cancel(0, &shown);
        EXPECT_EQ(attached->CreatePopupMenu(), 0);
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("First")});
    EXPECT_EQ(design.History().UndoCount(), 1);
    pages->ActivateTabById(2, true);
    shown.clear();
    {
        const PopupAnswer cancel(0, &shown);
        EXPECT_EQ(attached->CreatePopupMenu(), 0);
    }
    EXPECT_TRUE(shown.isEmpty());

    // With the HTML tab in front the arrow lists the text's own steps.
    CViewSource* source = pages->GetSourceView();
    source->GetEditor()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "<!-- x -->");
    ASSERT_EQ(source->GetHistoryTitles(true).size(), 1);
    const QString before = source->GetHtml();
    ASSERT_TRUE(waitUntil([&] { frame.UpdateCommandUI(); return button->isEnabled(); }));
    {
        const PopupAnswer takeOne(1, &shown);
        EXPECT_EQ(attached->CreatePopupMenu(), 1);
    }
    EXPECT_EQ(shown, source->GetHistoryTitles(false));
    EXPECT_EQ(source->GetHtml(), before.mid(10));
    EXPECT_EQ(design.History().UndoCount(), 1); // the design page's steps stay
}

} // namespace
