// tessaly_rescomp check <source.xml>...
// tessaly_rescomp compile --out-dir DIR --qrc FILE [--prefix P]
//                         [--depfile FILE --dep-target NAME] [--language ID] <source.xml>...
// "--language ID" says which language the sources after it must hold.
// Exits with 1 and "file:line:column: message" lines when a source is broken.

#include "platform/resources/compiler/bundle_compiler.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Exit status 2 marks a malformed command line (unknown command or option, an option without a
// value, a bad language, missing required options), kept apart from the 1 that report() gives for
// broken sources.
int usage()
{
    std::fputs("usage: tessaly_rescomp check <source.xml>...\n"
               "       tessaly_rescomp compile --out-dir DIR --qrc FILE [--prefix P]\n"
               "                               [--depfile FILE --dep-target NAME] [--language ID] <source.xml>...\n",
               stderr);
    return 2;
}

// Every collected message is printed, even when ok is true; the exit status depends only on ok.
int report(bool ok, const QStringList& errors)
{
    for (const QString& e : errors)
        std::fprintf(stderr, "%s\n", qPrintable(e));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    const Resources::BundleCompiler compiler;
    QStringList errors;
    if (command == u"check") {
        if (args.isEmpty())
            return usage();
        return report(compiler.check(args, &errors), errors);
    }
    if (command != u"compile")
        return usage();

    Resources::BundleCompileOptions options;
    // Applies to each source that follows it until the next "--language"; sources before any carry
    // -1, which means no language check. "--language 1031 a.xml b.xml" tags both with 1031.
    int language = -1;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (!option.startsWith(u"--")) {
            options.sources.append({option, language});
            continue;
        }
        // Every option takes a value, so an option as the last argument is a usage error.
        if (args.isEmpty())
            return usage();
        const QString value = args.takeFirst();
        if (option == u"--out-dir") {
            options.outputDir = value;
        } else if (option == u"--qrc") {
            options.qrcFile = value;
        } else if (option == u"--prefix") {
            options.prefix = value;
        } else if (option == u"--language") {
            bool ok = false;
            language = value.toInt(&ok);
            // The bound keeps the id within the 16-bit language ids that ResourceKey stores.
            if (!ok || language < 0 || language > 0xFFFF)
                return usage();
        } else if (option == u"--depfile") {
            options.depFile = value;
        } else if (option == u"--dep-target") {
            options.depTarget = value;
        } else {
            return usage();
        }
    }
    // The dep file options stay optional; output directory, qrc file and at least one source are
    // required.
    if (options.outputDir.isEmpty() || options.qrcFile.isEmpty() || options.sources.isEmpty())
        return usage();
    return report(compiler.compile(options, &errors), errors);
}
