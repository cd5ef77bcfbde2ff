#pragma once

// Shared set-up of the formatter tests: a recorder in place of the current
// error reporter, the process-wide formatter state reset, format files
// written into a temporary folder.

#include "framework/core/error_reporter.h"
#include "framework/core/mem_stream.h"
#include "model/formatter/auto_doc.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/formatter_messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline QString ReadUtf8(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

class ReportRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts.append(text); }

    // True when a message with this number's text was reported.
    bool Has(int number) const
    {
        // Plain reports carry the number's text, engine exceptions the
        // "Caught exception" form when the number has no text.
        const QString text = FormatterMessageText(number);
        const QString code = QStringLiteral("Error code %1 ").arg(number);
        for (const QString& t : texts) {
            if (t.contains(text) || t.contains(code))
                return true;
        }
        return false;
    }
    qsizetype Count(const QString& part) const
    {
        qsizetype n = 0;
        for (const QString& t : texts)
            n += t.contains(part) ? 1 : 0;
        return n;
    }
    QString All() const { return texts.join(u'\n'); }

    QStringList texts;
};

class FormatterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFormatterGlobals::Instance().Reset();
        SetErrorReporter(&reports);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        SetErrorReporter(nullptr);
        CFormatterGlobals::Instance().Reset();
    }

    QString WriteFile(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With its byte-order mark, as text files without one are read in
        // the ANSI code page.
        f.write("\xEF\xBB\xBF");
        f.write(text.toUtf8());
        return path;
    }

    // Writes the format text as "t.fmt" and loads it.
    bool Load(const QString& formatText, const QString& name = QStringLiteral("t.fmt"))
    {
        WriteFile(name, formatText);
        return doc.LoadFormatFile(dir.path(), name);
    }

    // Parses the source, builds the index and writes all topics.
    QString Format(const QString& source)
    {
        doc.ParseString(source);
        doc.Log().BuildIndex(false);
        CMemStream stream;
        doc.WriteOutputFiles(stream);
        return stream.Text();
    }

    QTemporaryDir dir;
    ReportRecorder reports;
    CAutoDoc doc;
};
