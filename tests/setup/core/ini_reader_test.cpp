// ctest-label: setup
#include "setup/core/ini_reader.h"
#include "tests/support/test_environment.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each entry covers one parsing rule: a comment line, padding around the key and the quoted value,
// a repeat of the AppName key in another case, numbered keys with 03 commented out, single quotes,
// a lone opening quote, and a second header for the same section in another case.
const char* const kDescription =
    "; a comment line\r\n"
    "[Data]\r\n"
    "  AppName  =  \"  Quoted Suite  \"  \r\n"
    "appname=second wins nothing\r\n"
    "FRMA=12abc\r\n"
    "RMAL=\r\n"
    "ScanPath=x1\r\n"
    "01=%s\\Packages\\*.msi\r\n"
    "02=Other\\*.msi\r\n"
    "04=after a gap\r\n"
    ";03=commented\r\n"
    "Single='single'\r\n"
    "Uneven=\"half\r\n"
    "[DATA]\r\n"
    "LogFile=from a second section\r\n"
    "[1]\r\n"
    "Dir = en \r\n";

// One lookup: the section and key to ask for and the text expected back, where "<missing>" matches
// the default passed in, so it marks a key the reader must not find.
struct IniCase
{
    const char* section;
    const char* key;
    const char* expected;
};

class IniReaderTest : public ::testing::TestWithParam<IniCase>
{
};

TEST_P(IniReaderTest, ReadsAsTheProfileFunctions)
{
    // Each case parses the whole description again, so no case depends on another; on failure the
    // section and key are streamed out to name the case.
    CIniReader ini;
    ini.Parse(QString::fromUtf8(kDescription));
    const IniCase& c = GetParam();
    EXPECT_EQ(ini.GetString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<missing>")),
              QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;
}

// The cases show matching ignoring case for both section and key, the first AppName winning,
// padding kept inside the quotes, and a lone quote kept. They also show LogFile under the repeated
// [DATA] header not being found, and the trailing space after "en" dropped.
INSTANTIATE_TEST_SUITE_P(Cases, IniReaderTest,
                         ::testing::Values(IniCase{"data", "APPNAME", "  Quoted Suite  "},
                                           IniCase{"Data", "FRMA", "12abc"},
                                           IniCase{"Data", "RMAL", ""},
                                           IniCase{"Data", "Single", "single"},
                                           IniCase{"Data", "Uneven", "\"half"},
                                           IniCase{"Data", "03", "<missing>"},
                                           IniCase{"Data", "LogFile", "<missing>"},
                                           IniCase{"1", "dir", "en"},
                                           IniCase{"2", "Dir", "<missing>"}));

TEST(IniReader, NumbersListsAndLimits)
{
    CIniReader ini;
    // The added [Long] section ends its lines with bare "\n" instead of "\r\n", and its
    // 10000-character value is far over kMaxText.
    ini.Parse(QString::fromUtf8(kDescription) + QStringLiteral("[Long]\nText=") + QString(10000, u'x')
              + QStringLiteral("\n"));
    // GetInt takes only the leading digits: "12abc" gives 12. "x1" gives 0 rather than the default
    // 5, while an empty or absent value gives the default.
    EXPECT_EQ(ini.GetInt(QStringLiteral("Data"), QStringLiteral("FRMA")), 12);
    EXPECT_EQ(ini.GetInt(QStringLiteral("Data"), QStringLiteral("ScanPath"), 5), 0);  // no leading digit
    EXPECT_EQ(ini.GetInt(QStringLiteral("Data"), QStringLiteral("RMAL"), 5), 5);      // empty
    EXPECT_EQ(ini.GetInt(QStringLiteral("Data"), QStringLiteral("Missing"), 7), 7);
    // GetNumbered collects 01 and 02 and stops at the missing 03, so "after a gap" under 04 is
    // left out.
    EXPECT_EQ(ini.GetNumbered(QStringLiteral("Data")),
              (QStringList{QStringLiteral("%s\\Packages\\*.msi"), QStringLiteral("Other\\*.msi")}));
    // The over-long value comes back cut to exactly kMaxText characters.
    EXPECT_EQ(ini.GetString(QStringLiteral("Long"), QStringLiteral("Text")).size(), CIniReader::kMaxText);
    EXPECT_TRUE(ini.HasSection(QStringLiteral("DATA")));
    EXPECT_FALSE(ini.HasSection(QStringLiteral("Upgrade")));
}

TEST(IniReader, FilesInUtf16AndTheAnsiCodePage)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("[Data]\r\nAppName=K\u00e4se \u20ac\r\n");
    // The byte order mark is written so that Load can tell this file is UTF-16LE.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QString utf16Path = dir.filePath(QStringLiteral("utf16.ini"));
    ASSERT_TRUE(TestSupport::writeFile(utf16Path, utf16(text)));
    const QString ansiPath = dir.filePath(QStringLiteral("ansi.ini"));
    // This file has no byte order mark, and the test expects Load to read its byte 0xE4 as U+00E4
    // through the ANSI code page.
    ASSERT_TRUE(TestSupport::writeFile(ansiPath, QByteArray("[Data]\r\nAppName=K\xe4se\r\n")));

    CIniReader ini;
    ASSERT_TRUE(ini.Load(utf16Path));
    EXPECT_EQ(ini.GetString(QStringLiteral("Data"), QStringLiteral("AppName")), QStringLiteral("K\u00e4se \u20ac"));
    ASSERT_TRUE(ini.Load(ansiPath));
    EXPECT_EQ(ini.GetString(QStringLiteral("Data"), QStringLiteral("AppName")), QStringLiteral("K\u00e4se"));
    // Load reports failure when the file does not exist.
    EXPECT_FALSE(ini.Load(dir.filePath(QStringLiteral("missing.ini"))));
}

} // namespace
