#pragma once

// Shared set-up of the question formatter tests: the shipped templates folder,
// a formatter loaded with its "CourseQA.fmt", the fixture question database
// and a recorder for the formatter's diagnostics.

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The templates folder of the source tree, as the install step registers it.
inline QString shippedTemplatesFolder()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates"));
}

class QaRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

class QaFormatFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFormatterGlobals::Instance().Reset();
        formatter = std::make_unique<CFormatterQA>();
        // The formatter made the trace reporter current; record instead.
        SetErrorReporter(&reports);
        SetUserMessageReporter(&messages);
        ASSERT_TRUE(formatter->LoadFormatFile(shippedTemplatesFolder())) << reports.texts.join(u'\n').toStdString();
        reports.texts.clear();
        ASSERT_TRUE(database.Load(TestSupport::dataPath(QStringLiteral("questions/all_types.qadb"))));
    }
    void TearDown() override
    {
        SetErrorReporter(nullptr);
        SetUserMessageReporter(nullptr);
        CFormatterGlobals::Instance().Reset();
    }

    QaRecorder reports;
    QaRecorder messages;
    std::unique_ptr<CFormatterQA> formatter;
    CDatabaseQA database;
};
