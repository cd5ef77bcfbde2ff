// ctest-label: insertdlg
// The files of a formula picture: the next free name, the name the person
// typed made safe, and the picture and formula put in place together.
#include "editor/dialogs/formula_files.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FormulaFileWriter writing(const QByteArray& bytes, QStringList* paths = nullptr)
{
    return [bytes, paths](const QString& path) {
        if (paths)
            *paths << path;
        return TestSupport::writeFile(path, bytes);
    };
}

const FormulaFileWriter kFailing = [](const QString&) { return false; };

TEST(FormulaFiles, TheFreeNameSkipsNumbersWithEitherFile)
{
    QTemporaryDir dir;
    const QString images = dir.filePath(QStringLiteral("images"));
    EXPECT_EQ(FreeFormulaPictureName(images), QStringLiteral("Form001.png"));
    ASSERT_TRUE(TestSupport::writeFile(images + QStringLiteral("/Form001.png"), "p"));
    ASSERT_TRUE(TestSupport::writeFile(images + QStringLiteral("/Form003.png"), "p"));
    EXPECT_EQ(FreeFormulaPictureName(images), QStringLiteral("Form002.png"));
    // A formula file without its picture still holds the number.
    ASSERT_TRUE(TestSupport::writeFile(images + QStringLiteral("/Form002.form"), "f"));
    EXPECT_EQ(FreeFormulaPictureName(images), QStringLiteral("Form004.png"));
}

TEST(FormulaFiles, TheTypedNameIsAPngFileNameInTheFolder)
{
    const struct
    {
        const char* typed;
        const char* name; // empty: refused
    } cases[] = {
        {"Form001.png", "Form001.png"},
        {"energy", "energy.png"},
        {"energy.jpg", "energy.png"},
        {"my formula \"1\" é.PNG", "my formula \"1\" é.png"},
        {"../x", ""},
        {"..", ""},
        {"sub/x.png", ""},
        {"sub\\x.png", ""},
        {"/etc/x.png", ""},
        {"", ""},
        {"  ", ""},
        {".png", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QString> name = FormulaPictureName(QString::fromUtf8(c.typed));
        EXPECT_EQ(name.value_or(QString()), QString::fromUtf8(c.name)) << c.typed;
    }
}

TEST(FormulaFiles, PictureAndFormulaArePutInPlaceTogether)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("Form001.png"));
    const QString formula = dir.filePath(QStringLiteral("Form001.form"));
    QStringList paths;
    EXPECT_EQ(WriteFormulaFiles(picture, writing("png 1", &paths), writing("form 1", &paths)), FormulaWrite::Written);
    EXPECT_EQ(contents(picture), QByteArray("png 1"));
    EXPECT_EQ(contents(formula), QByteArray("form 1"));
    // The picture's writer is given a ".png" name, beside the final file.
    ASSERT_EQ(paths.size(), 2);
    EXPECT_TRUE(paths[0].endsWith(QStringLiteral(".png")));
    EXPECT_EQ(QFileInfo(paths[0]).absolutePath(), dir.path());

    // A failing picture or formula write keeps both old files and leaves
    // nothing new in the folder.
    for (const auto& [picturesWriter, formulaWriter, outcome] :
         {std::tuple{kFailing, writing("form 2"), FormulaWrite::PictureFailed},
          std::tuple{writing("png 2"), kFailing, FormulaWrite::FormulaFailed}}) {
        EXPECT_EQ(WriteFormulaFiles(picture, picturesWriter, formulaWriter), outcome);
        EXPECT_EQ(contents(picture), QByteArray("png 1"));
        EXPECT_EQ(contents(formula), QByteArray("form 1"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
    EXPECT_TRUE(FormulaFilesExist(picture));
    EXPECT_FALSE(FormulaFilesExist(dir.filePath(QStringLiteral("Form002.png"))));
}

} // namespace
