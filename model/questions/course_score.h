#pragma once

// The points and attempts a learner's stored results give one course, per
// question and in total, as the user-data store reads them from a results
// archive.

#include <QHash>
#include <QString>

#include <cstdint>

class CQuestionScore
{
public:
    int32_t points = 0;
    int32_t attempts = 0;
};

class CCourseScore
{
public:
    int32_t points = 0;        // sum over the questions
    int32_t attempts = 0;      // sum over the questions
    int32_t repeated = 0;      // questions tried more than once
    QString databasePath;      // as the archive holds it
    QHash<QString, CQuestionScore> questions; // by item ident

    const CQuestionScore* Find(const QString& ident) const
    {
        const auto it = questions.constFind(ident);
        return it == questions.constEnd() ? nullptr : &it.value();
    }
};
