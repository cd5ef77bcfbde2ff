#pragma once

// Pools, templates and a preview recorder for Quizmint's window tests: the
// shipped templates folder recorded as the installation does, and a folder
// of fixture pools written by the test (three that load, one that is not
// XML, one that is not a question database at all).

#include "model/course/templates.h"
#include "platform/archive/archive.h"
#include "quizmint/core/exam_project_file.h"
#include "quizmint/pool_preview.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace QuizmintTest {

inline QString ShippedTemplatesFolder()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates"));
}

inline void RegisterTemplates(const QString& folder = ShippedTemplatesFolder())
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(folder, true));
}

// The project as the exam core writes it.
inline void WriteProject(CExamProject project, const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    CArchive ar(&file, CArchive::store);
    project.Serialize(ar);
}

// "QA" and 32 digits ending in the number.
inline QString Ident(int n)
{
    return QStringLiteral("QA%1").arg(n, 32, 10, QLatin1Char('0'));
}

inline QString Question(int n, const QString& title, int type, int duration, int score, int severity,
                        const QString& text)
{
    const QString metadata = severity >= 0
        ? QStringLiteral("<metadata severity=\"%1\" type=\"0\" category=\"1\"/>").arg(severity)
        : QString();
    return QStringLiteral("<item ident=\"%1\" title=\"%2\" type=\"%3\" duration=\"%4\" score=\"%5\" version=\"1\">"
                          "<text>%6</text><answer sel=\"1\">Yes</answer><answer sel=\"0\">No</answer>%7</item>")
        .arg(Ident(n), title)
        .arg(type)
        .arg(duration)
        .arg(score)
        .arg(text, metadata);
}

inline QString Pool(const QString& comment, const QString& items)
{
    const QString metadata = comment.isEmpty()
        ? QString()
        : QStringLiteral("<metadata><comment>%1</comment></metadata>").arg(comment);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<questestinterop version=\"200\">"
                          "<global version=\"100\"><feedback ident=\"qafb500\" class=\"qapassed\">Correct!</feedback>"
                          "</global>%1%2</questestinterop>\n")
        .arg(metadata, items);
}

// alpha.qadb ("Alpha pool"): group 1 of questions 2, 3, 4 (severities 10,
// 20, 31), group 5 holding only subgroups 6 (question 7) and 8 (questions 9
// and 10), question 11 of 3725 seconds. Beta.qadb (no comment): question 21
// of type 2. gamma.qadb ("Gamma"): question 31 of category 3.
inline QString AlphaPool()
{
    return Pool(QStringLiteral("Alpha pool"),
                QStringLiteral("<item ident=\"%1\" title=\"Units\">").arg(Ident(1))
                    + Question(2, QStringLiteral("Volt"), 1, 100, 1, 10, QStringLiteral("What is measured in volt?"))
                    + Question(3, QStringLiteral("Ampere"), 1, 200, 2, 20, QStringLiteral("What is measured in ampere?"))
                    + Question(4, QStringLiteral("Ohm"), 2, 300, 3, 31, QStringLiteral("What is measured in ohm?"))
                    + QStringLiteral("</item><item ident=\"%1\" title=\"Circuits\">").arg(Ident(5))
                    + QStringLiteral("<item ident=\"%1\" title=\"Series\">").arg(Ident(6))
                    + Question(7, QStringLiteral("Series resistance"), 1, 60, 1, 50, QStringLiteral("Add them?"))
                    + QStringLiteral("</item><item ident=\"%1\" title=\"Parallel\">").arg(Ident(8))
                    + Question(9, QStringLiteral("Parallel resistance"), 1, 60, 2, 60, QStringLiteral("Inverse?"))
                    + Question(10, QStringLiteral("Parallel voltage"), 1, 60, 3, 70, QStringLiteral("Same voltage?"))
                    + QStringLiteral("</item></item>")
                    + Question(11, QStringLiteral("Long task"), 5, 3725, 4, 90, QStringLiteral("Describe Ohm's law.")));
}

inline QString BetaPool()
{
    return Pool(QString(), Question(21, QStringLiteral("Frequency"), 2, 30, 1, 5, QStringLiteral("Which unit?")));
}

inline QString GammaPool()
{
    return Pool(QStringLiteral("Gamma"),
                QStringLiteral("<item ident=\"%1\" title=\"Logic\" type=\"1\" duration=\"45\" score=\"2\">"
                               "<text>AND or OR?</text><answer sel=\"1\">AND</answer>"
                               "<metadata category=\"3\" severity=\"40\"/></item>")
                    .arg(Ident(31)));
}

// The pools of a folder: alpha, Beta, gamma load; broken.qadb is not XML,
// notes.qadb is text.
class PoolFolder
{
public:
    PoolFolder()
    {
        EXPECT_TRUE(m_folder.isValid());
        write(QStringLiteral("gamma.qadb"), GammaPool());
        write(QStringLiteral("notes.qadb"), QStringLiteral("Just some notes.\n"));
        write(QStringLiteral("alpha.qadb"), AlphaPool());
        write(QStringLiteral("broken.qadb"), QStringLiteral("<questestinterop><item ident=\"x\">"));
        write(QStringLiteral("Beta.qadb"), BetaPool());
    }

    QString Path() const { return m_folder.path(); }
    QString File(const QString& name) const { return m_folder.filePath(name); }
    void write(const QString& name, const QString& text) const
    {
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

private:
    QTemporaryDir m_folder;
};

// What the tree and the list ask the preview to show.
class RecordingPreview : public IPoolPreview
{
public:
    void ShowPoolEntry(const QString& poolPath, const QString& ident) override { entries << poolPath + u'|' + ident; }
    void ShowRow(const CExamRow& row) override { rows << row.idents.join(u','); }
    void ShowNothing() override { ++blanks; }

    QStringList entries;
    QStringList rows;
    int blanks = 0;
};

} // namespace QuizmintTest

#include "framework/core/user_message.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "platform/classlib/message_box_recorder.h"
#include "quizmint/the_doc.h"
#include "quizmint/tree_view_qa.h"
#include "quizmint/view_list_qa.h"
#include "model/questions/tree/tree_item_qa.h"

#include <QTreeWidgetItemIterator>

namespace QuizmintTest {

// A project document with its exam list and a pool tree, wired as the main
// frame wires them, over the fixture pools; no window is shown.
class ListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What the model tells the person goes to message boxes, as in the program.
        SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
        document.SetPoolFolderSource([this] { return pools.Path(); });
        document.AddView(&list);
        list.SetPoolTree(&tree);
        list.SetPreview(&preview);
        tree.SetPreview(&preview);
        tree.SetDocument(&document);
        list.resize(600, 400);
        ASSERT_TRUE(document.OnNewDocument());
        tree.ReloadPools();
        loadMessages = int(recorder.messages().size());
    }
    void TearDown() override
    {
        document.RemoveView(&list);
        SetUserMessageReporter(nullptr);
    }

    QString PoolPath(const QString& name) const { return QFileInfo(pools.File(name)).absoluteFilePath(); }
    QTreeWidgetItem* Entry(const QString& ident) const
    {
        for (QTreeWidgetItemIterator it(const_cast<CTreeViewQA*>(&tree)); *it; ++it) {
            const CTreeItemQA* item = tree.ItemOf(*it);
            if (item && item->GetText() == ident)
                return *it;
        }
        return nullptr;
    }
    // Selects the tree entry and drops it on the list.
    bool Drop(const QString& ident)
    {
        QTreeWidgetItem* entry = Entry(ident);
        EXPECT_NE(entry, nullptr) << ident.toStdString();
        tree.setCurrentItem(entry);
        return list.DropPoolEntry();
    }
    QStringList RowIdents() const
    {
        QStringList rows;
        for (const CExamRow& row : list.GetRows())
            rows << row.idents.join(u',');
        return rows;
    }
    QStringList TopLevelTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            texts << tree.topLevelItem(i)->text(0);
        return texts;
    }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    int loadMessages = 0;
    PoolFolder pools;
    RecordingPreview preview;
    CTheDoc document;
    CTreeViewQA tree;
    CViewListQA list;
};

} // namespace QuizmintTest
