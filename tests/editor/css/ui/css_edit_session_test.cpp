// ctest-label: cssedit
// "Page Styles" without its window: one scope while open, STYLE changes as
// units of the page, linked sheets shown through a served text until Close,
// and Cancel putting every sheet back.
#include "editor/css/ui/css_edit_session.h"
#include "editor/css/css_rule_style_loader.h"
#include "tests/editor/css/ui/fake_css_edit_host.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The STYLE element holds p and h2 in lower case. The linked sheet kSheet below is ASCII only.
const char kPage[] = "<html><head>\n"
                     "<link rel=\"StyleSheet\" href=\"css/site.css\">\n"
                     "<style>p { color: red }\nh2 { margin: 0 }</style>\n"
                     "</head><body><p>a</p></body></html>";
const QByteArray kSheet("/* site */\nb { color: blue }\ni { font-weight: bold }\n");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class CssEditSessionTest : public ::testing::Test
{
protected:
    // SetUp stops unless the session finds exactly two sheets. linked() and local() rely on the
    // LINK coming first in page order.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_project = m_dir.path() + QStringLiteral("/project/");
        m_sheetPath = m_project + QStringLiteral("pages/css/site.css");
        ASSERT_TRUE(TestSupport::writeFile(m_sheetPath, kSheet));
        m_host = std::make_unique<FakeCssEditHost>(QString::fromLatin1(kPage), m_project,
                                                   m_project + QStringLiteral("pages/page.htm"),
                                                   QUrl(QStringLiteral("tsy://root/pages/page.htm")));
        m_session = std::make_unique<CssEditSession>(*m_host);
        ASSERT_TRUE(m_session->Open());
        ASSERT_EQ(m_session->Sheets().size(), 2u);
    }

    CssPageSheet& linked() { return *m_session->Sheets()[0]; }
    CssPageSheet& local() { return *m_session->Sheets()[1]; }
    QString styleText() { return m_host->scope.Mirror().elementsByTag(QStringLiteral("style")).first().textContent(); }

    // What Apply does: the record loaded from the rule, one field changed, saved.
    void setColor(CssStyleRule* rule, const QString& color)
    {
        // The loader is given an empty base path, because these tests set only a colour value.
        CCssRuleStyleLoader style;
        style.Load(rule, QString());
        style.color = color;
        style.Save(rule);
    }

    // This is the address that the page URL and the href css/site.css resolve to. Replacement text
    // is served at it, and reloads are requested for it.
    const QUrl kSheetUrl{QStringLiteral("tsy://root/pages/css/site.css")};
    QTemporaryDir m_dir;
    QString m_project;
    QString m_sheetPath;
    std::unique_ptr<FakeCssEditHost> m_host;
    std::unique_ptr<CssEditSession> m_session;
};

TEST_F(CssEditSessionTest, OneScopeWhileOpenWithLabelsAndBases)
{
    // A second Open while the session is open returns false and does not begin another scope.
    EXPECT_FALSE(m_session->Open());
    EXPECT_EQ(m_host->scope.begins, 1);
    EXPECT_EQ(CssEditSession::LabelOf(linked()), QStringLiteral("css/site.css"));
    EXPECT_EQ(CssEditSession::LabelOf(local()), QStringLiteral("<Local>"));
    // A linked sheet's base is its own folder; the STYLE sheet's base is the page's folder.
    EXPECT_EQ(m_session->BasePathOf(linked()), m_project + QStringLiteral("pages/css/"));
    EXPECT_EQ(m_session->BasePathOf(local()), m_project + QStringLiteral("pages/"));
    m_session->Close();
    // Close ends the single scope. Nothing changed, so the page stays clean.
    EXPECT_EQ(m_host->scope.ends, 1);
    EXPECT_FALSE(m_host->dirty);
}

TEST_F(CssEditSessionTest, AStyleChangeIsOneUnitOfThePage)
{
    setColor(local().sheet.rules()[0], QStringLiteral("green"));
    EXPECT_TRUE(m_session->Commit(local()));
    // h2 keeps its source text; only the p rule is rewritten.
    EXPECT_EQ(styleText(), QStringLiteral("p { color: green }\nh2 { margin: 0 }"));
    EXPECT_EQ(m_host->scope.titles, QStringList{QStringLiteral("Formatting")});
    // A STYLE change is served through the page itself, so no replacement text is set up.
    EXPECT_TRUE(m_host->overrides.isEmpty());
    // Nothing new: no unit.
    EXPECT_TRUE(m_session->Commit(local()));
    EXPECT_EQ(m_host->scope.titles.size(), 1);

    EXPECT_TRUE(m_session->HasChangedLocalSheets());
    EXPECT_FALSE(m_session->HasChangedLinkedSheets());
    m_session->Close();
    EXPECT_TRUE(m_host->dirty);
}

TEST_F(CssEditSessionTest, ALinkedChangeIsServedNotWrittenUntilClose)
{
    setColor(linked().sheet.rules()[0], QStringLiteral("navy"));
    EXPECT_TRUE(m_session->Commit(linked()));
    EXPECT_TRUE(m_host->scope.titles.isEmpty());
    // The served text starts with a UTF-8 BOM, even though the file on disk has none.
    EXPECT_EQ(m_host->overrides.value(kSheetUrl),
              QByteArray("\xEF\xBB\xBF/* site */\nb { color: navy }\ni { font-weight: bold }\n"));
    // The view is asked once to reload the sheet's address so that it picks up the served text.
    EXPECT_EQ(m_host->reloads, QList<QUrl>{kSheetUrl});
    EXPECT_EQ(ReadAll(m_sheetPath), kSheet);
    EXPECT_TRUE(m_session->HasChangedLinkedSheets());

    const CssPageSheets::WriteResult result = m_session->WriteChangedSheets();
    EXPECT_TRUE(result.ok());
    // The file is backed up before it is written, and the host's cache is dropped once.
    EXPECT_EQ(m_host->backups, QStringList{m_sheetPath});
    EXPECT_EQ(m_host->cacheDrops, 1);
    // The sheet is ASCII only, so it is written without a BOM.
    EXPECT_EQ(ReadAll(m_sheetPath), QByteArray("/* site */\nb { color: navy }\ni { font-weight: bold }\n"));
    m_session->Close();
    // Close removes the served text. Because only a linked sheet changed, the page stays clean.
    EXPECT_TRUE(m_host->overrides.isEmpty());
    EXPECT_FALSE(m_host->dirty);
}

TEST_F(CssEditSessionTest, RulesStayTheirOwnAfterNewCopyAndDelete)
{
    // b and i are held as pointers across insertions and deletions. The test shows they still
    // point to live rules of the sheet.
    CssStyleRule* b = linked().sheet.rules()[0];
    CssStyleRule* i = linked().sheet.rules()[1];
    // div.New goes before b, and the copy of the local h2 goes before i. Deleting b then leaves
    // div.New, h2, i.
    ASSERT_NE(m_session->NewRule(linked(), QStringLiteral("div.New"), b), nullptr);
    ASSERT_NE(m_session->CopyRule(*local().sheet.rules()[1], linked(), i), nullptr);
    EXPECT_TRUE(m_session->DeleteRule(linked(), b));
    setColor(i, QStringLiteral("teal"));
    EXPECT_TRUE(m_session->Commit(linked()));
    EXPECT_EQ(linked().sheet.cssText(),
              QStringLiteral("/* site */\ndiv.New { }\nh2 { margin: 0 }\ni { font-weight: bold; color: teal; }\n"));
    // After the BOM, the served text matches the sheet's current text.
    EXPECT_EQ(m_host->overrides.value(kSheetUrl).mid(3), linked().sheet.cssText().toUtf8());
}

TEST_F(CssEditSessionTest, ARefusedUnitLeavesPageAndSheetAsTheyWere)
{
    m_host->scope.refuse = true;
    setColor(local().sheet.rules()[0], QStringLiteral("green"));
    // A refused Commit returns false and puts the sheet's text back to what the page holds.
    EXPECT_FALSE(m_session->Commit(local()));
    EXPECT_EQ(local().sheet.cssText(), QStringLiteral("p { color: red }\nh2 { margin: 0 }"));
    // NewRule, AddSheet and RemoveSheet each return failure and change nothing while units are
    // refused.
    EXPECT_EQ(m_session->NewRule(local(), QStringLiteral("u"), nullptr), nullptr);
    EXPECT_EQ(local().sheet.rules().size(), 2u);
    EXPECT_EQ(m_session->AddSheet(QStringLiteral("css/other.css")), nullptr);
    EXPECT_FALSE(m_session->RemoveSheet(linked()));
    EXPECT_EQ(m_session->Sheets().size(), 2u);
    EXPECT_EQ(styleText(), QStringLiteral("p { color: red }\nh2 { margin: 0 }"));
    EXPECT_TRUE(m_host->scope.titles.isEmpty());
}

TEST_F(CssEditSessionTest, CancelPutsEverySheetBack)
{
    // This makes one page unit for the STYLE change and an unsaved new rule in the linked sheet.
    setColor(local().sheet.rules()[0], QStringLiteral("green"));
    ASSERT_TRUE(m_session->Commit(local()));
    ASSERT_NE(m_session->NewRule(linked(), QStringLiteral("u"), nullptr), nullptr);
    m_session->Cancel();
    EXPECT_EQ(styleText(), QStringLiteral("p { color: red }\nh2 { margin: 0 }"));
    // Cancel puts the STYLE text back through a second unit instead of deleting the first one.
    EXPECT_EQ(m_host->scope.titles.size(), 2); // the change, then putting it back
    EXPECT_TRUE(m_host->overrides.isEmpty());
    // Reloaded once for the change, once to take the file again.
    EXPECT_EQ(m_host->reloads, (QList<QUrl>{kSheetUrl, kSheetUrl}));
    EXPECT_EQ(ReadAll(m_sheetPath), kSheet);
    EXPECT_FALSE(m_host->dirty);
    // Cancel also ends the scope, once.
    EXPECT_EQ(m_host->scope.ends, 1);
}

TEST_F(CssEditSessionTest, LinksAddedAndRemovedAsUnits)
{
    // The file is created before AddSheet so that the new sheet loads its single rule "em".
    ASSERT_TRUE(TestSupport::writeFile(m_project + QStringLiteral("pages/css/extra.css"), "em { color: red }"));
    CssPageSheet* extra = m_session->AddSheet(QStringLiteral("css/extra.css"));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->sheet.rules().size(), 1u);
    EXPECT_EQ(m_session->Sheets().back().get(), extra);
    // The new LINK is added at the end of the head, with a lower-case rel value.
    const HtmlElement link = m_host->scope.Mirror().head().lastChild();
    EXPECT_EQ(link.tagName(), QStringLiteral("LINK"));
    EXPECT_EQ(link.attributeText(QStringLiteral("href")), QStringLiteral("css/extra.css"));
    EXPECT_EQ(link.attributeText(QStringLiteral("rel")), QStringLiteral("stylesheet"));

    // The sheet's own LINK goes, whatever the case of its rel.
    CssPageSheet& style = local();
    // The linked sheet's rel is "StyleSheet" in kPage, yet its LINK is still found and removed.
    EXPECT_TRUE(m_session->RemoveSheet(linked()));
    // A STYLE sheet cannot be removed this way.
    EXPECT_FALSE(m_session->RemoveSheet(style));
    EXPECT_EQ(m_host->scope.Mirror().elementsByTag(QStringLiteral("link")).size(), 1);
    EXPECT_EQ(m_session->Sheets().size(), 2u);
    // The two units are adding extra.css and removing site.css.
    EXPECT_EQ(m_host->scope.titles.size(), 2);
    // Added and removed LINKs are page edits that Cancel keeps.
    m_session->Cancel();
    // Only extra.css's LINK is left after Cancel.
    EXPECT_EQ(m_host->scope.Mirror().elementsByTag(QStringLiteral("link")).size(), 1);
}

} // namespace
