#include "tests/support/test_environment.h"

#include <QDir>

namespace TestSupport {

ScopedRegistry::ScopedRegistry()
{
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
    const QString root = QDir::cleanPath(QStringLiteral(__FILE__ "/../../data"));
#endif
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

} // namespace TestSupport
