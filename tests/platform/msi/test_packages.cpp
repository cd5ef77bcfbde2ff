/*
 * Builds installer packages for tests by writing payload files into a temporary working folder and
 * running wixl on a .wxs source from the setup fixture folder, passing each define as a -D
 * argument. RunTool starts an external program, waits for it and returns its standard output or
 * the reason it failed; every other function here reaches the tools through it. BuildProductA
 * always uses the fixed bytes of ProductAPayload, so a test can compare extracted files against a
 * second call. ChangePackage applies one SQL query to an existing package through msibuild.
 */
#include "tests/platform/msi/test_packages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace TestPackages {

namespace {

QString FixtureFolder() { return QStringLiteral(TESSALY_TEST_DATA_DIR "/setup"); }

// Fails when the file cannot be opened or when fewer bytes than given were written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool BuildPackage(const QString& wxs, const QMap<QString, QByteArray>& payload, const QStringList& defines,
                  const QString& path, QString* error)
{
    // The folder and the payload written into it are removed when this function returns, which is
    // after wixl has finished, because RunTool waits for the process.
    QTemporaryDir work;
    for (auto it = payload.cbegin(); it != payload.cend(); ++it)
        if (!WriteFile(work.filePath(it.key()), it.value())) {
            *error = QStringLiteral("cannot write ") + it.key();
            return false;
        }
    QStringList arguments;
    for (const QString& define : defines)
        arguments << QStringLiteral("-D") << define;
    // The output path is made absolute because wixl runs inside the temporary folder; a relative
    // path would resolve there and be deleted with it.
    arguments << QStringLiteral("-o") << QFileInfo(path).absoluteFilePath() << FixtureFolder() + u'/' + wxs;
    QByteArray output;
    return RunTool(QStringLiteral("wixl"), arguments, work.path(), &output, error);
}

} // namespace

QMap<QString, QByteArray> ProductAPayload()
{
    // Bytes of every value, so the cabinet's compression has work to do.
    QByteArray data;
    // A fixed seed gives the same bytes on every call. With i % 7 == 0 a byte takes any of 256
    // values (i = 0, 7, 14 …); the other six take only 0 to 12, so the data repeats enough to
    // compress.
    quint32 state = 12345;
    for (int i = 0; i < 70000; ++i) {
        state = state * 1103515245u + 12345u;
        data.append(char((state >> 16) % (i % 7 == 0 ? 256 : 13)));
    }
    return {{QStringLiteral("readme.txt"), QByteArray("Readme of product A\n")},
            {QStringLiteral("data.bin"), data},
            {QStringLiteral("opt3.txt"), QByteArray("level 3\n")},
            {QStringLiteral("opt5.txt"), QByteArray("level 5\n")}};
}

bool BuildProductA(const QString& path, QString* error)
{
    return BuildPackage(QStringLiteral("product_a.wxs"), ProductAPayload(), {}, path, error);
}

bool BuildSmallProduct(const QString& path, const SmallProduct& product, QString* error)
{
    // mid(25, 12) expects a braced GUID such as "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" and takes
    // its last group of twelve characters. Product codes that differ there therefore also get
    // different upgrade codes.
    return BuildPackage(QStringLiteral("product_small.wxs"), {{QStringLiteral("main.txt"), product.content}},
                        {QStringLiteral("ProductCode=") + product.productCode,
                         QStringLiteral("ProductName=") + product.name,
                         QStringLiteral("UpgradeCode={99999999-0000-0000-0000-") + product.productCode.mid(25, 12)
                             + u'}',
                         QStringLiteral("ComponentGuid=") + product.componentCode,
                         QStringLiteral("FolderName=") + product.folderName},
                        path, error);
}

bool RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
             QByteArray* output, QString* error)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started; errorString then
    // gives the reason. A run longer than 60 s counts as a failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError())
            + process.errorString();
        return false;
    }
    *output = process.readAllStandardOutput();
    return true;
}

bool ChangePackage(const QString& path, const QString& query, QString* error)
{
    QByteArray output;
    // The temporary folder is only the working directory; a relative package path would be
    // resolved against it.
    return RunTool(QStringLiteral("msibuild"), {path, QStringLiteral("-q"), query}, QDir::tempPath(), &output, error);
}

} // namespace TestPackages
