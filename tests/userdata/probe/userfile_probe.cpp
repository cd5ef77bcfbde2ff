// A helper of the user-file tests (not installed).
//
//   userfile_probe write-loop <file> <first step>
//     Opens (or makes) the user file with the password "pw" and runs the
//     writing slots in turn, one per step, printing "ack <step>" after each
//     slot returned. Step k: k % 4 == 1 stores a results archive whose one
//     question "q" has k points; 2 stores page "p1" of course "C1" with the
//     text "v<k>"; 3 records a visit of page "p<k>"; 0 writes the text
//     stream "Step" holding "<k>". Runs until killed.
//
//   userfile_probe check <file>
//     Opens the file strictly and prints its tree (each stream with its size
//     and SHA-1), the user record without the password, the history XML and
//     the score map. Exit code 1 when the file does not open strictly.

#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "userdata/user_data_storage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

void printTree(const Storage& storage, const QString& prefix)
{
    const auto entries = storage.entries();
    if (!entries.ok())
        return;
    for (const StorageEntry& entry : entries.value()) {
        const QString path = prefix.isEmpty() ? entry.name : prefix + u'/' + entry.name;
        if (entry.kind == StorageEntry::Kind::Storage) {
            out() << "tree\t" << path << "\tstorage\n";
            if (auto sub = storage.openStorage(entry.name, StorageAccess::ReadOnly); sub.ok())
                printTree(sub.value(), path);
            continue;
        }
        auto stream = storage.openStream(entry.name, StorageAccess::ReadOnly);
        const QByteArray bytes = stream.ok() ? stream.value()->readAll() : QByteArray();
        out() << "tree\t" << path << '\t' << bytes.size() << ':'
              << QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() << '\n';
    }
}

int check(const QString& path)
{
    {
        auto strict = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
        if (!strict.ok()) {
            out() << "error\t" << strict.error().describe() << '\n';
            return 1;
        }
        printTree(strict.value()->root(), QString());
    }
    CUserDataStorage store;
    if (!store.OpenFile(path, false)) {
        out() << "error\tcannot open\n";
        return 1;
    }
    CUserRecord record;
    if (store.ReadUserRecord(record))
        out() << "user\tsize=" << record.size << "\tversion=" << record.version << "\tlastbook=" << store.GetLastBook()
              << '\n';
    else
        out() << "user\tnone\n";
    const QString history = store.GetHistoryXml(QString());
    out() << "history\t" << QString(history).replace(QStringLiteral("\r\n"), QStringLiteral("\n  ")) << '\n';
    CCourseScoreMap scores;
    store.CollectCourseScores(scores);
    for (const auto& [course, score] : scores) {
        out() << "score\t" << course << "\tpoints=" << score->points << "\tattempts=" << score->attempts
              << "\trepeated=" << score->repeated << "\tdatabase=" << score->databasePath << '\n';
        QStringList idents = score->questions.keys();
        idents.sort();
        for (const QString& ident : idents)
            out() << "question\t" << course << '\t' << ident << "\tpoints=" << score->questions.value(ident).points
                  << "\tattempts=" << score->questions.value(ident).attempts << '\n';
    }
    out().flush();
    return 0;
}

int writeLoop(const QString& path, qint64 first)
{
    CUserDataStorage store;
    if (!store.OpenWithPassword(path, QStringLiteral("pw")) || store.IsReadOnly()) {
        out() << "error\tcannot open\n";
        out().flush();
        return 1;
    }
    for (qint64 step = first;; ++step) {
        bool ok = true;
        switch (step % 4) {
        case 1: {
            CDatabaseQA database;
            database.path = QStringLiteral("loop.qadb");
            auto result = std::make_unique<CResultQA>(QStringLiteral("q"), 1);
            result->score = int32_t(step);
            result->retries = 1;
            database.results[QStringLiteral("q")] = std::move(result);
            ok = store.SaveScore(QStringLiteral("C1"), database);
            break;
        }
        case 2: {
            const HtmlDocument page =
                HtmlDocument::fromText(QStringLiteral("<body><input id='txtValue' value='v%1'></body>").arg(step));
            store.SavePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
            ok = store.IsOpen();
            break;
        }
        case 3:
            store.AppendHistory(QStringLiteral("C1"), QStringLiteral("p%1").arg(step));
            ok = store.IsOpen();
            break;
        default:
            ok = store.WriteTextStream(QStringLiteral("C1"), QStringLiteral("Step"), QString::number(step));
            break;
        }
        if (!ok) {
            out() << "error\tstep " << step << " failed\n";
            out().flush();
            return 1;
        }
        out() << "ack " << step << '\n';
        out().flush();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("check"))
        return check(args[2]);
    if (args.size() >= 4 && args[1] == QStringLiteral("write-loop"))
        return writeLoop(args[2], args[3].toLongLong());
    std::fputs("usage: userfile_probe check <file> | write-loop <file> <first step>\n", stderr);
    return 2;
}
