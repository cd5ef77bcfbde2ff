// ctest-label: classlib
#include "platform/resources/resource_xml_reader.h"
#include "platform/resources/resource_xml_writer.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>

using namespace Resources;

namespace {

// Wraps the XML bytes in a read-only QBuffer so that the reader's device overload parses text held
// in memory; baseDir and checkFiles are passed on unchanged.
ReadResult readText(const QByteArray& xml, LanguageResources& out, const QString& baseDir = {}, bool checkFiles = false)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return ResourceXmlReader().read(buffer, baseDir, out, checkFiles);
}

} // namespace

TEST(ResourceXmlReader, ReadsEveryKindOfResource)
{
    LanguageResources res;
    // The path overload reads the shared English fixture; r.message explains a failure.
    const ReadResult r = ResourceXmlReader().read(TestSupport::dataPath(QStringLiteral("resources/app/ENU.xml")), res);
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    EXPECT_EQ(res.language, 1033);

    EXPECT_EQ(res.strings.value(100), QStringLiteral("Hello"));
    // String values arrive with the newline and the tab inside them intact.
    EXPECT_EQ(res.strings.value(105), QStringLiteral("Two\nlines\tand a tab"));

    ASSERT_TRUE(res.menus.contains(300));
    const QList<MenuItem>& bar = res.menus[300].items;
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0].kind, MenuItem::Kind::Popup);
    EXPECT_EQ(bar[0].text, QStringLiteral("&File"));
    const QList<MenuItem>& file = bar[0].children;
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[0].id, 57601u);
    EXPECT_EQ(file[0].text, QStringLiteral("&Open...\tCtrl+O"));
    // label() is the text before the tab and shortcutText() the text after it: "&Open...\tCtrl+O"
    // splits into "&Open..." and "Ctrl+O"; an item without a tab has an empty shortcut text, as
    // file[3] shows.
    EXPECT_EQ(file[0].label(), QStringLiteral("&Open..."));
    EXPECT_EQ(file[0].shortcutText(), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(file[1].kind, MenuItem::Kind::Separator);
    ASSERT_EQ(file[2].children.size(), 1);
    EXPECT_TRUE(file[2].children[0].grayed);
    EXPECT_TRUE(file[3].checked);
    EXPECT_EQ(file[3].shortcutText(), QString());

    const AcceleratorTable& acc = res.accelerators[300];
    ASSERT_EQ(acc.entries.size(), 2);
    EXPECT_EQ(acc.entries[1].key, QStringLiteral("F1"));
    EXPECT_EQ(acc.entries[1].command, 57670u);

    const Toolbar& tb = res.toolbars[300];
    EXPECT_EQ(tb.bitmap, 300u); // defaults to the toolbar's own id
    EXPECT_EQ(tb.buttonWidth, 24);
    EXPECT_EQ(tb.buttonHeight, 22);
    // The button list keeps the fixture's order, with 0 in the middle position.
    EXPECT_EQ(tb.buttons, (QList<uint32_t>{57600, 0, 57601}));

    const Dialog& dlg = res.dialogs[200];
    EXPECT_EQ(dlg.caption, QStringLiteral("English dialog"));
    ASSERT_EQ(dlg.controls.size(), 3);
    EXPECT_EQ(dlg.controls[0].id, 0xFFFFu); // -1: static texts may share it
    EXPECT_EQ(dlg.controls[1].text, QStringLiteral("Label two"));
    EXPECT_EQ(dlg.controlText(301), QStringLiteral("&Check"));
    // A control id with no control gives a null string, not merely an empty one, so a missing
    // control can be told apart from one with empty text.
    EXPECT_TRUE(dlg.controlText(999).isNull());

    // Custom resource names compare without regard to case.
    EXPECT_EQ(res.customFiles.value(CustomKey::make(QStringLiteral("301"), QStringLiteral("new.qadb"))),
              QStringLiteral("data/new.qadb"));
}

TEST(ResourceXmlWriter, WhatItWritesReadsBackUnchanged)
{
    LanguageResources original;
    ASSERT_TRUE(ResourceXmlReader().read(TestSupport::dataPath(QStringLiteral("resources/app/ENU.xml")), original).ok);
    // Blanks at both ends, a carriage return, a newline and a tab are added so that the round trip
    // must keep whitespace and control characters exactly.
    original.strings.insert(7, QStringLiteral("  leading and trailing blanks \r\n"));
    original.dialogs[200].controls.append({42, QStringLiteral("tab\there")});

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(ResourceXmlWriter().write(buffer, original, &error)) << qPrintable(error);

    LanguageResources again;
    // The written bytes are read back through the same reader; on failure the message and the
    // whole written document are printed.
    const ReadResult r = readText(buffer.data(), again);
    ASSERT_TRUE(r.ok) << qPrintable(r.message) << buffer.data().constData();
    // Each part of LanguageResources is compared on its own, so a mismatch names the part that
    // changed.
    EXPECT_EQ(again.language, original.language);
    EXPECT_EQ(again.strings, original.strings);
    EXPECT_EQ(again.menus, original.menus);
    EXPECT_EQ(again.accelerators, original.accelerators);
    EXPECT_EQ(again.toolbars, original.toolbars);
    EXPECT_EQ(again.dialogs, original.dialogs);
    EXPECT_EQ(again.customFiles, original.customFiles);
}

TEST(ResourceXmlWriter, ReportsAFailingDevice)
{
    LanguageResources res;
    res.strings.insert(1, QStringLiteral("x"));
    QBuffer readOnly;
    // A buffer opened only for reading refuses writes, so write() must return false and fill in
    // the error text.
    readOnly.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_FALSE(ResourceXmlWriter().write(readOnly, res, &error));
    EXPECT_FALSE(error.isEmpty());
}

// One malformed document, its test name and the line on which the reader must report the error.
struct BrokenCase
{
    const char* name;
    const char* xml;
    qint64 line; // where the error is reported
};

class ResourceXmlReaderRejects : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(ResourceXmlReaderRejects, WithItsPosition)
{
    LanguageResources out;
    // out holds a string before the read; the last check shows that a failed read leaves it as it
    // was.
    out.strings.insert(1, QStringLiteral("kept"));
    // File checking is on, with the system temporary folder as base, so relative custom file paths
    // are checked against that folder.
    const ReadResult r = readText(QByteArray(GetParam().xml), out, QDir::tempPath(), true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(r.line, GetParam().line) << qPrintable(r.message);
    // Nothing half-read reaches the caller.
    EXPECT_EQ(out.strings.value(1), QStringLiteral("kept"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceXmlReaderRejects,
    ::testing::Values(
        BrokenCase{"NotWellFormed", "<resources language=\"1033\">\n<strings>\n</resources>", 3},
        BrokenCase{"WrongRoot", "<bundle language=\"1033\"/>", 1},
        BrokenCase{"NoLanguage", "<resources>\n</resources>", 1},
        BrokenCase{"LanguageNotANumber", "<resources language=\"ENU\"/>", 1},
        BrokenCase{"UnknownElement", "<resources language=\"1033\">\n<bitmap id=\"1\"/>\n</resources>", 2},
        BrokenCase{"UnknownAttribute", "<resources language=\"1033\">\n<dialog id=\"1\" title=\"x\"/>\n</resources>", 2},
        BrokenCase{"IdTooLarge", "<resources language=\"1033\"><strings>\n<string id=\"65536\">x</string>\n</strings></resources>", 2},
        BrokenCase{"NegativeId", "<resources language=\"1033\"><strings>\n<string id=\"-1\">x</string>\n</strings></resources>", 2},
        BrokenCase{"IdWithBlanks", "<resources language=\"1033\">\n<menu id=\" 5\"/>\n</resources>", 2},
        BrokenCase{"DuplicateString",
                   "<resources language=\"1033\"><strings>\n<string id=\"5\">a</string>\n<string id=\"5\">b</string>\n</strings></resources>", 3},
        BrokenCase{"DuplicateDialog", "<resources language=\"1033\">\n<dialog id=\"5\"/>\n<dialog id=\"5\"/>\n</resources>", 3},
        BrokenCase{"DuplicateControl",
                   "<resources language=\"1033\"><dialog id=\"5\">\n<control id=\"7\" text=\"a\"/>\n<control id=\"7\" text=\"b\"/>\n</dialog></resources>", 3},
        BrokenCase{"ItemWithoutText", "<resources language=\"1033\"><menu id=\"1\">\n<item id=\"2\"/>\n</menu></resources>", 2},
        BrokenCase{"ElementInsideString",
                   "<resources language=\"1033\"><strings>\n<string id=\"5\">a<b/></string>\n</strings></resources>", 2},
        BrokenCase{"TextBetweenElements", "<resources language=\"1033\">\nstray text\n<strings/></resources>", 3},
        BrokenCase{"BadFlag", "<resources language=\"1033\"><menu id=\"1\">\n<item id=\"2\" text=\"a\" checked=\"yes\"/>\n</menu></resources>", 2},
        BrokenCase{"ToolbarButtonZero", "<resources language=\"1033\"><toolbar id=\"1\">\n<button id=\"0\"/>\n</toolbar></resources>", 2},
        BrokenCase{"CustomFileMissing",
                   "<resources language=\"1033\">\n<custom type=\"301\" name=\"X\" file=\"no/such/file.bin\"/>\n</resources>", 2},
        BrokenCase{"CustomAbsolutePath",
                   "<resources language=\"1033\">\n<custom type=\"301\" name=\"X\" file=\"/etc/passwd\"/>\n</resources>", 2},
        BrokenCase{"DocumentType",
                   "<!DOCTYPE resources [<!ENTITY e \"boom\">]>\n<resources language=\"1033\"/>", 1},
        BrokenCase{"MenuTooDeep",
                   "<resources language=\"1033\"><menu id=\"1\">\n"
                   "<popup text=\"1\"><popup text=\"2\"><popup text=\"3\"><popup text=\"4\"><popup text=\"5\">"
                   "<popup text=\"6\"><popup text=\"7\"><popup text=\"8\"><popup text=\"9\"><popup text=\"10\">"
                   "<popup text=\"11\"><popup text=\"12\"><popup text=\"13\"><popup text=\"14\"><popup text=\"15\">"
                   "<popup text=\"16\"><popup text=\"17\">"
                   "</popup></popup></popup></popup></popup></popup></popup></popup></popup></popup>"
                   "</popup></popup></popup></popup></popup></popup></popup>\n</menu></resources>", 2},
        BrokenCase{"SecondRoot", "<resources language=\"1033\"/>\n<resources language=\"1031\"/>", 2}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });
