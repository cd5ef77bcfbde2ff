#pragma once

// The installation of Ziveraro's tests: tests/data/reporter copied into a
// temporary folder, the learners' compound files written into it with the
// user-data store's test helpers, and the copy's configuration registered
// machine-wide (in the test's own registry).
//
//   G1 (courses C1, C2; exams E1, E2): anna, ben, carl; dora in "g1".
//   Empty (course C1): nobody.
//   C1: 4 pages, 8 questions of 1 point; C2: no pages; E1: 10 points; E2: 20.
//   anna: 3 pages of C1 in 61 s; 7 points in E1; a text "Notes" in E1.
//   ben: all 4 pages of C1 (40 s), a C1 score of 2 questions (q1 tried
//        twice); 0 points in E1.
//   dora: 2 pages of C1, a C1 score of 1 question.
//   carl: no file.

#include <QString>
#include <QTemporaryDir>

class ReporterInstallation
{
public:
    // In a temporary folder, removed with the object.
    ReporterInstallation();
    // In the folder given (made when missing), which stays.
    explicit ReporterInstallation(const QString& folder);
    bool ok() const { return m_ok; }
    QString folder() const { return m_folder; }
    QString configPath() const { return m_folder + QStringLiteral("/Tessaly.config"); }
    QString userFile(const QString& login) const;
    // Moves the installation onto an SQL store (the initialisation string)
    // with that many further learners in G1 ("L0000", ...): two visits of C1
    // each (p1 10 s, p2 20 s) and an E1 score of (number % 11) points.
    bool UseSqlStore(const QString& initString, int learners);

private:
    void install();

    QTemporaryDir m_dir;
    QString m_folder;
    bool m_ok = false;
};
