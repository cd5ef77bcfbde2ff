#pragma once

// Shared set-up of the question model tests: the fixture database with every
// question type, a recorder for the messages shown to the person, and
// off-screen question pages.

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "platform/html/html_dom.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class MessageRecorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// Reads an annotated hex fixture: hex byte pairs, "#" starts a comment.
inline QByteArray ReadHexFixture(const QString& name)
{
    QFile file(TestSupport::dataPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QByteArray bytes;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const qsizetype hash = rawLine.indexOf('#');
        for (const QByteArray& token : rawLine.left(hash < 0 ? rawLine.size() : hash).simplified().split(' ')) {
            if (!token.isEmpty())
                bytes += QByteArray::fromHex(token);
        }
    }
    return bytes;
}

// The result of the archive fixtures: feedback, score 2, retries 3, an
// unanswered record "1" and an answered "2".
inline CResultQA TwoRecordResult(const QString& ident)
{
    CResultQA result(ident, 1);
    result.feedbackText = QStringLiteral("Correct!");
    result.feedbackClass = QStringLiteral("qapassed");
    result.score = 2;
    result.retries = 3;
    result.AddRec(CResultRec(QStringLiteral("1"), QStringLiteral("0")));
    result.records.back()->answered = false;
    result.AddRec(CResultRec::CResultRecBool(QStringLiteral("2"), true));
    return result;
}

inline QString fixtureDatabasePath()
{
    return TestSupport::dataPath(QStringLiteral("questions/all_types.qadb"));
}

// A page holding the item's form (its inner HTML given) and feedback block.
inline HtmlDocument questionPage(const QString& ident, const QString& formInner, const QString& extra = {})
{
    return HtmlDocument::fromText(QStringLiteral("<html><body><form id=\"%1\" name=\"%1\">%2</form>"
                                                 "<div id=\"H%1\" class=\"old\"></div>%3</body></html>")
                                      .arg(ident, formInner, extra));
}

class QuestionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUserMessageReporter(&messages);
        ASSERT_TRUE(database.Load(fixtureDatabasePath()));
    }
    void TearDown() override { SetUserMessageReporter(nullptr); }

    MessageRecorder messages;
    CDatabaseQA database;
};
