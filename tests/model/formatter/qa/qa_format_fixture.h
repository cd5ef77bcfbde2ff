#pragma once

// Shared set-up of the question formatter tests: the shipped templates folder,
// a formatter loaded with its "CourseQA.fmt", the fixture question database
// and a recorder for the formatter's diagnostics.

#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/matrix_qa.h"
#include "tests/model/questions/question_fixture.h"

#include <QDir>
#include <QFile>

// The templates folder of the source tree, as the install step registers it.
inline QString shippedTemplatesFolder()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates"));
}

// Whole files, for the tests that copy templates.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(TestSupport::writeFile(path, bytes));
}

// Adds the matrix "QWIDE" of an imported database to the root: thirteen
// columns, two rows whose right cells are the last and the first (score 2).
inline bool addWideMatrix(const XmlNode& root)
{
    CMatrixQA wide;
    wide.ident = QStringLiteral("QWIDE");
    wide.type = CItemQA::Matrix;
    wide.score = 2;
    for (int c = 1; c <= 13; ++c)
        wide.columns.append({QStringLiteral("c%1").arg(c), QString()});
    wide.rows = {{QStringLiteral("first"), 12}, {QStringLiteral("second"), 0}};
    wide.BuildConditions();
    return wide.SaveToDatabase(root);
}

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
        ASSERT_TRUE(database.Load(fixtureDatabasePath()));
    }
    void TearDown() override
    {
        SetErrorReporter(nullptr);
        SetUserMessageReporter(nullptr);
        CFormatterGlobals::Instance().Reset();
    }

    MessageRecorder reports;
    MessageRecorder messages;
    std::unique_ptr<CFormatterQA> formatter;
    CDatabaseQA database;
};
