/*
 * Test helpers: a scope that points the registry at its own temporary folder through an
 * environment variable and puts back the previous value afterwards, the path of the fixture data
 * folder, writing a file along with its folders, and a sorted recursive listing of files.
 */
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

ScopedRegistry::ScopedRegistry()
{
    // Set and empty differ: a previous empty value is restored as empty, while an unset one is
    // removed again.
    m_hadPrevious = qEnvironmentVariableIsSet(kRegistryDirVariable);
    m_previous = qgetenv(kRegistryDirVariable);
    qputenv(kRegistryDirVariable, QFile::encodeName(m_dir.path()));
}

ScopedRegistry::~ScopedRegistry()
{
    if (m_hadPrevious)
        qputenv(kRegistryDirVariable, m_previous);
    else
        qunsetenv(kRegistryDirVariable);
}

QString dataPath(const QString& relative)
{
#ifdef TESSALY_TEST_DATA_DIR
    const QString root = QStringLiteral(TESSALY_TEST_DATA_DIR);
#else
    // From tests/support/test_environment.cpp, two ".." steps lead to tests, giving tests/data.
    const QString root = QDir::cleanPath(QStringLiteral(__FILE__ "/../../data"));
#endif
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // False when opening, writing all bytes or flushing fails.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QString dir = pending.takeLast();
        for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // A link to a folder is neither descended into nor listed as a file, so it is dropped.
            if (info.isDir() && !info.isSymLink())
                pending.append(info.absoluteFilePath());
            else if (!info.isDir())
                files.append(root.relativeFilePath(info.absoluteFilePath()));
        }
    }
    files.sort();
    return files;
}

} // namespace TestSupport
