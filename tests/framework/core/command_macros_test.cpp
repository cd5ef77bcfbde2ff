// ctest-label: framework
#include "framework/core/command_macros.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Windows-style program path used by most cases: its folder is C:\Suite, its drive C: and its name
// without extension C:\Suite\Editor.
const QString kExe = u"C:\\Suite\\Editor.exe"_s;

TEST(CommandMacros, ProgramMacros)
{
    // Each pair is an input text and its expected result. Expanded values carry no trailing
    // separator, and every occurrence of a macro is replaced. An unknown name, or a macro missing
    // its closing parenthesis, is left as written.
    const std::pair<QString, QString> cases[] = {
        {u"$(AppDir)\\Help"_s, u"C:\\Suite\\Help"_s},
        {u"$(AppName).ini"_s, u"C:\\Suite\\Editor.ini"_s},
        {u"$(AppDrive)"_s, u"C:"_s},
        {u"$(AppNameExt)"_s, kExe},
        {u"$(AppDir) $(AppDir)"_s, u"C:\\Suite C:\\Suite"_s},
        {u"$(Unknown) $(AppDrive"_s, u"$(Unknown) $(AppDrive"_s},
    };
    for (const auto& [text, expanded] : cases) {
        QString t = text;
        ExpandAppMacros(t, kExe);
        EXPECT_EQ(t, expanded) << text.toStdString();
    }
    // With a slash path the same macros split at '/'. AppDir gives the folder, and AppName gives
    // the whole path, because the name has no extension to drop.
    QString unix = u"$(AppDir)/help $(AppName)"_s;
    ExpandAppMacros(unix, u"/opt/tessaly/bin/Editor"_s);
    EXPECT_EQ(unix, u"/opt/tessaly/bin/help /opt/tessaly/bin/Editor"_s);
}

TEST(CommandMacros, DocumentMacrosNeedADocumentWithAFolder)
{
    QString text = u"$(DocDir)|$(DocName)|$(DocNameExt)|$(DocDrive)|$(DocDir)"_s;
    // For a slash path DocDrive expands to nothing, which leaves the empty field between the last
    // two bars.
    ExpandToolMacros(text, u"/home/u/course/page.htm"_s, kExe);
    EXPECT_EQ(text, u"/home/u/course|/home/u/course/page|/home/u/course/page.htm||/home/u/course"_s);

    // With no document, or with one that has no folder, the document macros stay as written while
    // the program macros still expand.
    for (const QString& document : {QString(), u"page.htm"_s}) {
        QString t = u"$(DocNameExt) $(AppDrive)"_s;
        ExpandToolMacros(t, document, kExe);
        EXPECT_EQ(t, u"$(DocNameExt) C:"_s);
    }
}

TEST(CommandMacros, ValuesAreNeverExpandedAgain)
{
    // Folders and files may be named like macros; they are taken as named.
    struct Case { QString text; QString document; QString exe; QString expanded; };
    // The last case shows that a lone $ before a macro is kept, and that a trailing $( without a
    // name stays as it is.
    const Case cases[] = {
        {u"$(DocDir)"_s, u"/home/u/$(AppDir)/x.htm"_s, kExe, u"/home/u/$(AppDir)"_s},
        {u"$(DocNameExt) $(AppDir)"_s, u"/d/$(DocName).htm"_s, kExe, u"/d/$(DocName).htm C:\\Suite"_s},
        {u"$(AppDir)"_s, u"/d/e.htm"_s, u"/opt/$(DocDir)/Editor"_s, u"/opt/$(DocDir)"_s},
        {u"$$(AppDrive)$("_s, u"/d/e.htm"_s, kExe, u"$C:$("_s},
    };
    for (const Case& c : cases) {
        QString t = c.text;
        ExpandToolMacros(t, c.document, c.exe);
        EXPECT_EQ(t, c.expanded) << c.text.toStdString() << " / " << c.document.toStdString();
    }
}

TEST(CommandMacros, CommandLineIsSplitBeforeExpansion)
{
    // Quotes group words before any macro is replaced, so the spaces inside the document path
    // never split an argument; the quotes themselves are dropped.
    const QStringList parts = ExpandCommandLine(u"\"/opt/my tools/view\" -f \"$(DocNameExt)\" $(DocNameExt)"_s,
                                                u"/home/u/my course/a b.htm"_s);
    EXPECT_EQ(parts, (QStringList{u"/opt/my tools/view"_s, u"-f"_s, u"/home/u/my course/a b.htm"_s,
                                  u"/home/u/my course/a b.htm"_s}));
    EXPECT_EQ(ExpandArguments(u"$(DocDir) x"_s, u"/d/e.txt"_s), (QStringList{u"/d"_s, u"x"_s}));
}

TEST(CommandMacros, ReplaceFirstAndTheTable)
{
    // Only the first of the two matches is replaced.
    QString text = u"$(DocDir);$(DocDir)"_s;
    ReplaceFirst(text, u"$(DocDir)"_s, u"X"_s);
    EXPECT_EQ(text, u"X;$(DocDir)"_s);
    // An empty search text leaves the text unchanged.
    ReplaceFirst(text, QString(), u"Y"_s);
    EXPECT_EQ(text, u"X;$(DocDir)"_s);
    // Name gives the macro text by index; index 8 is past the checked entries and gives an empty
    // string.
    EXPECT_EQ(CommandMacros::Name(0), u"$(DocDrive)"_s);
    EXPECT_EQ(CommandMacros::Name(7), u"$(AppNameExt)"_s);
    EXPECT_EQ(CommandMacros::Name(8), QString());
}

} // namespace
