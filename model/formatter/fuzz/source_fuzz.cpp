// Formats arbitrary text as "@"-tagged input with a fixed format.
#include "framework/core/error_reporter.h"
#include "framework/core/mem_stream.h"
#include "model/formatter/auto_doc.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class Discard final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

// A fixed format with file, topic, paragraph, text and token sections, defining the tags qa, ref,
// t, a and b. The fuzz input is parsed against it and then written out.
const char kFormat[] = "[file]\n.tag=file,all\n.pre=<html>\n.post=</html>\n"
                       "[topic]\n.tag=qa,all,2,1,$1\n.pre=<h1>$!n $!c $!i+</h1>\n.tag=ref,all,1,1,$1,file,1\n"
                       "[paragraph]\n.tag=t,all,1,2,1\n.format=<p>$1</p>\n.tag=a,all,2,3\n.pre=<ol>\n.post=</ol>\n"
                       ".formatif=field(2)\n<li>$1</li>\n.format=<li>${$1,*}$[index:t::]</li>\n"
                       "[text]\n.tag=b,all,-1\n.pre=<b>\n.format=$1\n.post=</b>\n"
                       "[token]\n.output=all,html\n.token=<,&lt;\n.highcharmask=&#%d;\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Discard discard;
    static QTemporaryDir dir;
    // The document and its format are built once, on the first call, and then reused. The document
    // is never deleted, and each call parses into that same document.
    static CAutoDoc* doc = [] {
        SetErrorReporter(&discard);
        QFile f(dir.filePath(QStringLiteral("f.fmt")));
        if (f.open(QIODevice::WriteOnly))
            f.write(kFormat);
        f.close();
        auto* d = new CAutoDoc;
        d->LoadFormatFile(dir.path(), QStringLiteral("f.fmt"));
        return d;
    }();
    doc->ParseString(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // The parity of the input size chooses the BuildIndex argument, so both settings get
    // exercised.
    doc->Log().BuildIndex(size % 2 == 0);
    // Output goes to a memory stream rather than to files.
    CMemStream stream;
    doc->WriteOutputFiles(stream);
    return 0;
}
