#pragma once

// A question database used to score one learner's course: the score sheet
// as HTML (the report view's table and grade line) and as separated text.
// Each sheet is built on a freshly constructed object: the sums and the
// table-started flag carry over from one call to the next.

#include "model/questions/database_qa.h"

#include <QString>

#include <cstdint>

class CCourseScore;

class CDatabaseQAScore : public CDatabaseQA
{
public:
    CDatabaseQAScore() = default;

    // The table of every question (folders as heading rows), the sums and
    // the grade line; empty when the database has no question. A faulty
    // grade condition shows its message and throws CConditionError.
    QString GetScoreHtml(const CCourseScore* courseScore, bool showAttempts);
    // The same rows as text, cells separated by the separator (at most 4
    // characters; none or empty: the user's list separator), lines ended by
    // CR LF, without a grade line. A cell that holds the separator, a double
    // quote or a line break is enclosed in double quotes, inner ones doubled.
    QString GetScoreText(const CCourseScore* courseScore, bool showAttempts, const QString* separator = nullptr);

    bool m_bShowAttempts = false;
    bool m_bTableStarted = false;
    int32_t m_nScoreSum = 0;
    int32_t m_nMaxSum = 0;
    QString m_strSeparator;

private:
    struct Question;
    Question readQuestion(const XmlNode& item, const CCourseScore* courseScore);
    void appendHtmlRows(const XmlNode& node, const CCourseScore* courseScore, QString& html);
    void appendTextRows(const XmlNode& node, const CCourseScore* courseScore, QString& text);
    void appendTextRow(QString& text, const QStringList& cells) const;
    QString scoreResultText() const;
};
