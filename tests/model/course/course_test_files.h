#pragma once

// Small helpers for the course tests: files written by hand into a
// temporary course folder, and a recorder of the texts shown to the person.

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <ostream>

namespace CourseTest {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The attribute of every child of that name (an XPath step), in order.
inline QStringList childValues(const XmlNode& parent, const QString& child, const QString& attribute)
{
    QStringList values;
    const XmlNodeList list = XmlSelectNodes(parent, child);
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        values << XmlGetAttribute(XmlGetItem(list, i), attribute);
    return values;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MessageRecorder final : public IErrorReporter
{
public:
    MessageRecorder() { SetUserMessageReporter(this); }
    ~MessageRecorder() { SetUserMessageReporter(nullptr); }
    void Report(const QString& text) override { messages << text; }
    QStringList messages;
};

} // namespace CourseTest

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
