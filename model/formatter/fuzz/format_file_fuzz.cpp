// Feeds arbitrary bytes to the format-file reader.
#include "framework/core/error_reporter.h"
#include "model/formatter/auto_doc.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
class Discard final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reporter and directory are static, so they outlive each call. Every call truncates and
    // rewrites the same file f.fmt with the new input.
    static Discard discard;
    static QTemporaryDir dir;
    SetErrorReporter(&discard);
    {
        QFile f(dir.filePath(QStringLiteral("f.fmt")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // A fresh document is made for each call, so no loaded format carries over between inputs. The
    // load result is ignored.
    CAutoDoc doc;
    doc.LoadFormatFile(dir.path(), QStringLiteral("f.fmt"));
    return 0;
}
