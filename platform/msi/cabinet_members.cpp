// GLib before Qt: GLib's headers use names that Qt defines as macros.
#include <libgcab.h>

#include "platform/msi/cabinet_members.h"

#include <QDir>
#include <QFile>

namespace Msi {

namespace {

struct CabinetExtraction
{
    const QSet<QString>* wanted = nullptr;
    QString folder;
    QHash<QString, QString>* extracted = nullptr;
    // Numbers the files on disk member0, member1, … in the order libgcab offers the wanted
    // members.
    int next = 0;
};

gboolean ChooseCabinetMember(GCabFile* file, gpointer userData)
{
    auto* extraction = static_cast<CabinetExtraction*>(userData);
    const QString name = QString::fromUtf8(gcab_file_get_name(file));
    // FALSE skips the member. A name already extracted is skipped, so the first member with a
    // given name is the one kept.
    if (!extraction->wanted->contains(name) || extraction->extracted->contains(name))
        return FALSE;
    const QString ours = QStringLiteral("member%1").arg(extraction->next++);
    gcab_file_set_extract_name(file, ours.toUtf8().constData());
    extraction->extracted->insert(name, QDir(extraction->folder).filePath(ours));
    return TRUE;
}

} // namespace

bool ExtractCabinetMembers(const QByteArray& cabinet, const QSet<QString>& wanted, const QString& folder,
                           QHash<QString, QString>* extracted, QString* reason)
{
    // Cleared here and again on failure, so extracted holds entries only after a successful run.
    extracted->clear();
    GCabCabinet* cab = gcab_cabinet_new();
    // With no destroy function the stream reads cabinet's bytes in place, so cabinet must outlive
    // the stream, which is unreffed below.
    GInputStream* stream = g_memory_input_stream_new_from_data(cabinet.constData(), cabinet.size(), nullptr);
    GError* error = nullptr;
    bool ok = gcab_cabinet_load(cab, stream, nullptr, &error);
    if (ok) {
        CabinetExtraction extraction{&wanted, folder, extracted, 0};
        GFile* target = g_file_new_for_path(QFile::encodeName(folder).constData());
        ok = gcab_cabinet_extract(cab, target, ChooseCabinetMember, nullptr, &extraction, nullptr, &error);
        g_object_unref(target);
    }
    if (!ok) {
        // A failing gcab call normally sets error; the fixed text covers a failure that sets none.
        if (reason)
            *reason = QString::fromUtf8(error ? error->message : "unreadable cabinet");
        extracted->clear();
    }
    g_clear_error(&error);
    g_object_unref(stream);
    g_object_unref(cab);
    return ok;
}

} // namespace Msi
