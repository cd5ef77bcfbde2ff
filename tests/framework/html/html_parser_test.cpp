// ctest-label: html
#include "framework/core/file_utilities.h"
#include "framework/html/html_parser.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString fixturePage()
{
    return TestSupport::dataPath(QStringLiteral("html/course/pages/page.htm"));
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(HtmlParser, CollectsRelativeFileReferences)
{
    CHtmlDependencyParser parser;
    ASSERT_TRUE(parser.Load(fixturePage()));
    EXPECT_EQ(parser.ReadyState(), 4);

    QStringList list;
    parser.CollectFiles(list, false);
    const QStringList expected = {
        QStringLiteral("..\\styles\\s.css"),
        QStringLiteral("local.css"),
        QStringLiteral("media\\quiz.js"),
        QStringLiteral("images\\a.png"),
        QStringLiteral("images\\missing.png"),
        QStringLiteral("IMAGES\\Photo.JPG"),
        QStringLiteral("next.htm"),
        QStringLiteral("..\\..\\outside.txt"),
        QStringLiteral("media\\clip.wav"),
        QStringLiteral("..\\tables\\t1.tvly"),
        QStringLiteral("images\\pic.png"),
        QStringLiteral("media\\anim.swf"),
        QStringLiteral("..\\styles\\img\\title.png"),
        QStringLiteral("..\\styles\\img\\box.png"),
        QStringLiteral("images\\local-bg.png"),
        QStringLiteral("images\\bg.png"),
        QStringLiteral("images\\note.png"),
    };
    EXPECT_EQ(list, expected);

    QStringList withoutSheets{QStringLiteral("NEXT.HTM")};
    parser.CollectFiles(withoutSheets, true);
    EXPECT_FALSE(withoutSheets.contains(QStringLiteral("next.htm"))) << "already listed in other case";
    EXPECT_FALSE(withoutSheets.contains(QStringLiteral("local.css")));
    EXPECT_FALSE(withoutSheets.contains(QStringLiteral("images\\bg.png")));
    EXPECT_EQ(withoutSheets.size(), 10);
}

TEST(HtmlParser, StyleSheetReferencesAreRelativeToTheSheet)
{
    CHtmlDependencyParser parser;
    QStringList list;
    // Each rule of this sheet text tests one form: a single-quoted url in background-image, a
    // double-quoted url inside the background shorthand followed by positions, a keyword in place
    // of a url, and a rule with no image at all.
    const HtmlStyleSheet sheet{QStringLiteral("css/theme/main.css"),
                               QStringLiteral("a{background-image:url('../img/x.png')} b{background:url(\"y.gif\") 0 0}"
                                              " c{background-image:NONE} d{color:red}")};
    // The call returns the sheet's path and appends each reference joined onto the sheet's own
    // folder, not the page's. So "../img/x.png" in css/theme becomes "css\theme\..\img\x.png",
    // left unnormalised and with backslashes. The NONE rule and the colour rule add nothing.
    EXPECT_EQ(parser.CollectStyleSheetFiles(sheet, list), u"css/theme/main.css");
    EXPECT_EQ(list, (QStringList{QStringLiteral("css\\theme\\..\\img\\x.png"), QStringLiteral("css\\theme\\y.gif")}));
}

TEST(HtmlParser, LoadsLocalPagesOnly)
{
    CHtmlParser parser;
    // Non-file schemes are refused, and after them ReadyState is still 0.
    EXPECT_FALSE(parser.Load(QStringLiteral("mailto:someone@example.com")));
    EXPECT_FALSE(parser.Load(QStringLiteral("http://example.com/page.htm")));
    EXPECT_FALSE(parser.Load(QStringLiteral("news:comp.lang")));
    EXPECT_EQ(parser.ReadyState(), 0);
    // A local path to a file that does not exist fails as well.
    EXPECT_FALSE(parser.Load(QStringLiteral("/nonexistent/page.htm")));
    // A file URL is accepted, and Path reports it back as an absolute local path, not as a URL.
    ASSERT_TRUE(parser.Load(QUrl::fromLocalFile(fixturePage()).toString()));
    EXPECT_EQ(parser.Document().title(), QString());
    EXPECT_EQ(parser.Path(), QFileInfo(fixturePage()).absoluteFilePath());
    EXPECT_TRUE(parser.Run(parser.Path()));
}

TEST(HtmlParser, CopiesDependenciesInsideTheRoots)
{
    QTemporaryDir dir;
    const QString course = dir.filePath(QStringLiteral("course"));
    // The course goes into a temporary folder and outside.txt is placed beside it, one level above
    // the course root. That way the page's "..\..\outside.txt" reference points at a real file
    // that still must not be copied.
    ASSERT_TRUE(CopyFolder(TestSupport::dataPath(QStringLiteral("html/course")), course, QStringLiteral("*.*"), true, false));
    QFile::copy(TestSupport::dataPath(QStringLiteral("html/outside.txt")), dir.filePath(QStringLiteral("outside.txt")));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out + QStringLiteral("/pages"));
    // A file already at the target of next.htm checks that copying does not overwrite what is
    // there.
    QFile existing(out + QStringLiteral("/pages/next.htm"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();

    CHtmlDependencyParser parser;
    // The arguments are the page, the folder its copy lives in, the source root and the target
    // root. Each reference is resolved against the page's folder and mirrored from under course
    // into out.
    ASSERT_TRUE(parser.ParseFile(course + QStringLiteral("/pages/page.htm"), out + QStringLiteral("/pages"), course, out));
    // Only files that exist and stay inside the course root arrive. images\missing.png is absent,
    // and the style-sheet images land beside the sheet under styles/img.
    EXPECT_EQ(filesBelow(out), (QStringList{
                                   QStringLiteral("pages/IMAGES/Photo.JPG"),
                                   QStringLiteral("pages/images/a.png"),
                                   QStringLiteral("pages/images/bg.png"),
                                   QStringLiteral("pages/images/local-bg.png"),
                                   QStringLiteral("pages/images/note.png"),
                                   QStringLiteral("pages/images/pic.png"),
                                   QStringLiteral("pages/local.css"),
                                   QStringLiteral("pages/media/anim.swf"),
                                   QStringLiteral("pages/media/clip.wav"),
                                   QStringLiteral("pages/media/quiz.js"),
                                   QStringLiteral("pages/next.htm"),
                                   QStringLiteral("styles/img/box.png"),
                                   QStringLiteral("styles/img/title.png"),
                                   QStringLiteral("styles/s.css"),
                                   QStringLiteral("tables/t1.tvly"),
                               }));
    EXPECT_EQ(readFile(out + QStringLiteral("/pages/next.htm")), QByteArray("kept"));
    // The reference spells "IMAGES\Photo.JPG" while the source file is images/photo.jpg. The
    // source is found without regard to case, and the copy takes the referenced spelling.
    EXPECT_EQ(readFile(out + QStringLiteral("/pages/IMAGES/Photo.JPG")), readFile(course + QStringLiteral("/pages/images/photo.jpg")));
    // The skipped references are the drive path, the root-absolute path and the one climbing above
    // the course root. The missing image is not listed.
    EXPECT_EQ(parser.SkippedReferences(), (QStringList{QStringLiteral("c:\\data\\abs.htm"), QStringLiteral("/abs.png"),
                                                       QStringLiteral("..\\..\\outside.txt")}));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/outside.txt")));

    // A target folder whose references climb out of the target root copies
    // nothing outside it.
    const QString flat = dir.filePath(QStringLiteral("flat"));
    QDir().mkpath(flat);
    CHtmlDependencyParser second;
    // Here the page's target folder is the target root itself, so "..\styles\s.css" would land
    // above it and is skipped instead.
    ASSERT_TRUE(second.ParseFile(course + QStringLiteral("/pages/page.htm"), flat, course, flat));
    EXPECT_TRUE(second.SkippedReferences().contains(QStringLiteral("..\\styles\\s.css")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("styles"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tables"))));

    // A page that does not exist makes ParseFile fail.
    EXPECT_FALSE(parser.ParseFile(course + QStringLiteral("/pages/none.htm"), out, course, out));
}

TEST(HtmlParser, SavesToTheLoadedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The id is unquoted and there is no meta charset, and both shape the expected output.
    file.write("<html><body><p id=p>old</p></body></html>");
    file.close();

    CHtmlParser parser;
    ASSERT_TRUE(parser.Load(path));
    // U+4E2D comes back as the decimal reference &#20013; (4·4096 + 14·256 + 2·16 + 13 = 20013),
    // and the id attribute comes back quoted.
    parser.Document().elementById(QStringLiteral("p")).setInnerText(QStringLiteral("new \u4e2d"));
    // Without an argument, SaveToFile writes to the path Load read.
    ASSERT_TRUE(parser.SaveToFile());
    EXPECT_EQ(readFile(path), QByteArray("<html><body><p id=\"p\">new &#20013;</p></body></html>"))
        << "a page without a declared charset is written in the fallback code page";
    EXPECT_TRUE(parser.SaveToFile(dir.filePath(QStringLiteral("copy.htm"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("copy.htm"))));
}

TEST(HtmlParser, CopiesReferencesAsABrowserResolvesThem)
{
    QTemporaryDir dir;
    const QString course = dir.filePath(QStringLiteral("course"));
    // Writes data to a path, making its folder first; the result is true only when every byte was
    // written.
    const auto write = [](const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    // Each reference tests one browser rule: an escaped space plus a query on the sheet, and an
    // inline style climbing two folders up from p/ to above course. Then come an escaped space, a
    // query, a fragment, an escaped UTF-8 name, a file URL, a drive path and a web address.
    ASSERT_TRUE(write(course + QStringLiteral("/p/page.htm"),
                      "<html><head><link rel=stylesheet href='css/s%20one.css?v=3'>"
                      "<style>p{background:url('../../outside.png')}</style></head><body>"
                      "<img src='a%20b.png'><img src='pic.png?v=2'><a href='b.html#sec'>b</a>"
                      "<img src='%C3%BCber.png'><img src='file:///etc/hostname'><img src='c:\\x.png'>"
                      "<a href='http://example.com/x.png'>web</a></body></html>"));
    ASSERT_TRUE(write(course + QStringLiteral("/p/css/s one.css"), "b{background-image:url(img/dot%21.png?x)}"));
    // Each file holds its own name as content, so copies can be told apart; a file is written for
    // each reference meant to be copied.
    for (const char* name : {"/p/a b.png", "/p/pic.png", "/p/b.html", "/p/\xc3\xbc" "ber.png", "/p/css/img/dot!.png"})
        ASSERT_TRUE(write(course + QString::fromUtf8(name), name));
    ASSERT_TRUE(write(dir.filePath(QStringLiteral("outside.png")), "outside"));

    const QString out = dir.filePath(QStringLiteral("out"));
    CHtmlDependencyParser parser;
    ASSERT_TRUE(parser.ParseFile(course + QStringLiteral("/p/page.htm"), out + QStringLiteral("/p"), course, out));
    // Names arrive decoded, without query or fragment. The sheet's "img/dot%21.png?x" resolves
    // against css/, which gives p/css/img/dot!.png.
    EXPECT_EQ(filesBelow(out), (QStringList{QStringLiteral("p/a b.png"), QStringLiteral("p/b.html"),
                                            QStringLiteral("p/css/img/dot!.png"), QStringLiteral("p/css/s one.css"),
                                            QStringLiteral("p/pic.png"), QString::fromUtf8("p/\xc3\xbc" "ber.png")}));
    // Nothing that is not copied goes unmentioned, except what is no file
    // (the web address).
    EXPECT_EQ(parser.SkippedReferences(),
              (QStringList{QStringLiteral("file:///etc/hostname"), QStringLiteral("c:\\x.png"),
                           QStringLiteral("..\\..\\outside.png")}));
    // Swapping the temporary folder's path for out's gives the place outside.png would land if it
    // had been copied above the target folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("outside.png")).replace(dir.path(), out)));
}
