// ctest-label: duzedorivu
// A sub-folder put in front of a path's file name, and leading separators.
#include "framework/core/file_path.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(FilePathSubfolder, InsertedBetweenFolderAndName)
{
    struct Case { QString path, sub, result; };
    const Case cases[] = {
        {u"/data/quiz.qadb"_s, u"images"_s, u"/data/images/quiz.qadb"_s},
        {u"c:\\data\\quiz.qadb"_s, u"css"_s, u"c:/data/css/quiz.qadb"_s},
        // A leading separator of the sub-folder counts for nothing, a trailing one is kept once.
        {u"/data/quiz.qadb"_s, u"\\images"_s, u"/data/images/quiz.qadb"_s},
        {u"/data/quiz.qadb"_s, u"/images/"_s, u"/data/images/quiz.qadb"_s},
        {u"/data/quiz.qadb"_s, u"a\\b"_s, u"/data/a/b/quiz.qadb"_s},
        // An empty sub-folder changes nothing; a path without folder gets it as its folder.
        {u"/data/quiz.qadb"_s, QString(), u"/data/quiz.qadb"_s},
        {u"quiz.qadb"_s, u"css"_s, u"css/quiz.qadb"_s},
        {u"/quiz"_s, u"css"_s, u"/css/quiz"_s},
        {u"/data/archive.tar.gz"_s, u"old"_s, u"/data/old/archive.tar.gz"_s},
    };
    for (const Case& c : cases) {
        CFilePath path(c.path);
        path.InsertSubfolder(c.sub);
        EXPECT_EQ(path.path(), c.result) << c.path.toStdString() << " + " << c.sub.toStdString();
    }
    // The database's style sheet is found this way: sub-folder, then the name replaced.
    CFilePath css(u"/course/Questions.qadb"_s);
    css.InsertSubfolder(u"css"_s);
    css.SetFileName(u"Duzedorivu.css"_s);
    EXPECT_EQ(css.path(), u"/course/css/Duzedorivu.css"_s);
}

TEST(FilePathSubfolder, RemoveLeadingBackslash)
{
    struct Case { QString in, out; };
    const Case cases[] = {
        {QString(), QString()}, {u"\\"_s, u"\\"_s}, {u"/"_s, u"/"_s}, {u"\\a"_s, u"a"_s},
        {u"/a/"_s, u"a/"_s},   {u"//a"_s, u"/a"_s},  {u"a\\"_s, u"a\\"_s},
    };
    for (const Case& c : cases) {
        QString text = c.in;
        RemoveLeadingBackslash(text);
        EXPECT_EQ(text, c.out) << c.in.toStdString();
    }
}
