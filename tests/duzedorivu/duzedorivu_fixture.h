#pragma once

// A question tree and its document over a copy of the fixture database, on a
// fresh registry that records the shipped templates folder; the preview is
// a recorder of what the tree shows.

#include "duzedorivu/main_frame.h"
#include "duzedorivu/preview_target.h"
#include "duzedorivu/the_app.h"
#include "duzedorivu/the_doc.h"
#include "duzedorivu/tree_view_qa.h"
#include "framework/core/user_message.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/templates.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace DuzedorivuTest {

inline QString ShippedTemplatesFolder()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates"));
}

// A templates folder for the tests: the shipped files with the test
// configuration "Duzedorivu.config" and its style sheet; made once per run.
inline QString TestTemplatesFolder()
{
    static QTemporaryDir folder;
    static bool made = false;
    if (!made) {
        made = true;
        const QDir shipped(ShippedTemplatesFolder());
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), folder.filePath(name));
        for (const QString& name : {QStringLiteral("Duzedorivu.config"), QStringLiteral("css/Duzedorivu.css"),
                                    QStringLiteral("css/print.css")}) {
            QDir(folder.path()).mkpath(QFileInfo(folder.filePath(name)).path());
            QFile::remove(folder.filePath(name));
            QFile::copy(TestSupport::dataPath(QStringLiteral("duzedorivu/") + name), folder.filePath(name));
        }
    }
    return folder.path();
}

// What an installation records: the templates folder.
inline void RegisterTestTemplates()
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(TestTemplatesFolder(), true));
}

inline const QString kFixture = QStringLiteral("duzedorivu/geography.qadb");
inline const QString kCapital = QStringLiteral("QA00000000000000000000000000000003");

// The fixture database copied into the folder, writable, with the
// project's style sheet beside it, so that opening it asks nothing.
inline void CopyFixtureForOpening(const QTemporaryDir& folder, QString& path)
{
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath(QStringLiteral("geography.qadb"));
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(kFixture), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(QStringLiteral("css/Duzedorivu.css")), "body {}\n"));
}

class RecordingPreview : public IPreviewTarget
{
public:
    void ShowSource(CFormatterQA&, const QString& source) override { sources << source; }
    void NavigateBlank() override { ++blanks; }
    bool IsBusy() const override { return busy; }

    QStringList sources;
    int blanks = 0;
    bool busy = false;
};

class TreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What the model tells the person goes to message boxes, as in the program.
        SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
        RegisterTestTemplates();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("geography.qadb"));
        ASSERT_TRUE(QFile::copy(TestSupport::dataPath(kFixture), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        config.Load(QStringLiteral("Duzedorivu.config"));
        document.SetConfigSource([this] { return &config; });
        tree.SetDocument(&document);
        tree.SetPreview(&preview);
        ASSERT_TRUE(tree.Create([this] { return &config; }));
        ASSERT_TRUE(database.Load(path));
        document.SetPathName(path, false);
        tree.Reload();
    }

    void TearDown() override { SetUserMessageReporter(nullptr); }

    // Every group and question as "parent ident/ident", in order: the
    // tree's entries walked from the top, and the document's items.
    QStringList TreeOrder() const
    {
        QStringList order;
        for (QTreeWidgetItemIterator it(const_cast<CTreeViewEditQA*>(&tree)); *it; ++it)
            order << tree.IdentOf((*it)->parent()) + u'/' + tree.IdentOf(*it);
        return order;
    }
    QStringList DocumentOrder() const
    {
        QStringList order;
        const XmlNodeList items = XmlSelectNodes(
            database.document, QStringLiteral("//item[not(parent::material) and not(parent::resources)]"));
        for (int32_t i = 0; i < XmlGetLength(items); ++i) {
            const XmlNode item = XmlGetItem(items, i);
            const XmlNode parent = item.parentNode();
            const QString parentIdent = parent.nodeName() == QStringLiteral("item")
                ? XmlGetAttribute(parent, QStringLiteral("ident"))
                : QString();
            order << parentIdent + u'/' + XmlGetAttribute(item, QStringLiteral("ident"));
        }
        return order;
    }

    QTreeWidgetItem* Entry(const QString& ident) const { return tree.FindItemByIdent(ident); }
    QTreeWidgetItem* Select(const QString& ident)
    {
        QTreeWidgetItem* entry = Entry(ident);
        tree.setCurrentItem(entry);
        return entry;
    }

    TestSupport::ScopedRegistry registry;
    QTemporaryDir folder;
    QString path;
    CTemplates config;
    CDatabaseQA database;
    CTheDoc document{database};
    RecordingPreview preview;
    CTreeViewEditQA tree{database};
};

// The real program on a copy of the fixture database in a folder that has
// the project's style sheet, so opening it asks nothing.
class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestTemplates();
        CopyFixtureForOpening(folder, path);
    }

    // Starts the program with the arguments after its name.
    void Start(const QStringList& arguments)
    {
        app.SetArguments(QStringList{QStringLiteral("Duzedorivu")} + arguments);
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(1100, 700);
        frame->show();
        QApplication::processEvents();
    }

    // Kept as evidence of what a person sees, when DUZEDORIVU_SCREENSHOTS
    // names a folder.
    void Screenshot(QWidget& widget, const QString& name)
    {
        const QString to = qEnvironmentVariable("DUZEDORIVU_SCREENSHOTS");
        if (to.isEmpty())
            return;
        // The toolbars take their states when the program is idle.
        QTest::qWait(300);
        widget.grab().save(to + u'/' + name);
    }
    void Screenshot(const QString& name) { Screenshot(*frame, name); }

    TestSupport::ScopedRegistry registry;
    QTemporaryDir folder;
    QString path;
    MessageBoxRecorder recorder;
    CTheApp app;
    CMainFrame* frame = nullptr;
};

// "QA" and the last hexadecimal digits of a fixture ident.
inline QString Ident(int n)
{
    return QStringLiteral("QA%1").arg(n, 32, 10, QLatin1Char('0'));
}

} // namespace DuzedorivuTest
