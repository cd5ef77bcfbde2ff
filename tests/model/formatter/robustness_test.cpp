// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"
#include "tests/support/test_environment.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// Inserts, deletes and repeats characters that mean something to the
// formatter, with a fixed seed so that a failure can be repeated.
QString Mutate(const QString& text, quint32 seed)
{
    static const QString kSpecial = u"@|<>$#\u00a7\\^(){}[]:;.,=~&!*\n\t \u00e9"_s;
    QRandomGenerator random(seed);
    QString out = text;
    const int edits = 1 + random.bounded(8);
    for (int e = 0; e < edits && !out.isEmpty(); ++e) {
        const qsizetype at = random.bounded(out.size());
        switch (random.bounded(3)) {
        case 0: out.insert(at, kSpecial[random.bounded(kSpecial.size())]); break;
        case 1: out.remove(at, 1 + random.bounded(4)); break;
        default: out.insert(at, out.mid(at, random.bounded(40))); break;
        }
    }
    return out;
}

// A broken format file is always reported; a broken source never stops the
// formatter. Either way the run ends.
TEST_F(FormatterFixture, MutatedFormatsAndSourcesAreReportedNotFatal)
{
    const QString data = TestSupport::dataPath(u"formatter"_s);
    const QString format = ReadUtf8(data + u"/course.fmt"_s);
    const QString source = ReadUtf8(data + u"/course_source.txt"_s);
    for (quint32 seed = 1; seed <= 300; ++seed) {
        CAutoDoc mutated;
        reports.texts.clear();
        const QString name = u"m%1.fmt"_s.arg(seed);
        WriteFile(name, Mutate(format, seed));
        const bool loaded = mutated.LoadFormatFile(dir.path(), name);
        EXPECT_TRUE(loaded || !reports.texts.isEmpty()) << "silent failure, seed " << seed;

        CAutoDoc& target = loaded ? mutated : doc;
        if (&target == &doc && doc.LoadedFiles().isEmpty()) {
            ASSERT_TRUE(doc.LoadFormatFile(data, u"course.fmt"_s));
        }
        target.ParseString(Mutate(source, seed));
        target.Log().BuildIndex(seed % 2 == 0);
        CMemStream stream;
        target.WriteOutputFiles(stream);
    }
}

} // namespace
