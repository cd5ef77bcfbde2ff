// GLib before Qt: GLib's headers use names that Qt defines as macros.
#include <libmsi.h>

#include "platform/msi/msi_database.h"

#include <QFile>

namespace Msi {

namespace {

// Lets unique_ptr hold libmsi GObjects: the reference is dropped with g_object_unref when the
// pointer is reset or destroyed, and a null pointer is skipped.
template <typename T>
struct MsiObjectDeleter
{
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};

using QueryPtr = std::unique_ptr<LibmsiQuery, MsiObjectDeleter<LibmsiQuery>>;
using RecordPtr = std::unique_ptr<LibmsiRecord, MsiObjectDeleter<LibmsiRecord>>;

// A null field gives empty text. Otherwise the string libmsi returns is copied into a QString and
// then released with g_free, so nothing is kept past the call; a null string also gives empty
// text.
QString FieldText(const LibmsiRecord* record, guint field)
{
    if (libmsi_record_is_null(record, field))
        return {};
    gchar* text = libmsi_record_get_string(record, field);
    const QString result = QString::fromUtf8(text ? text : "");
    g_free(text);
    return result;
}

} // namespace

// A null db means no database is open; IsOpen tests exactly that. The handle's reference is
// dropped when the Impl is destroyed or replaced.
struct CMsiDatabase::Impl
{
    LibmsiDatabase* db = nullptr;
    QString path;

    ~Impl()
    {
        if (db)
            g_object_unref(db);
    }

    // Prepares the query and runs it with the parameters bound in order to the "?" markers. Every
    // failure clears its GError and returns an empty pointer, so callers see only a running query
    // or nothing. For example, {"Property"} becomes a one-field record whose field 1 holds
    // "Property".
    QueryPtr Execute(const QString& query, const QStringList& parameters) const
    {
        if (!db)
            return {};
        GError* error = nullptr;
        QueryPtr q(libmsi_query_new(db, query.toUtf8().constData(), &error));
        if (!q) {
            g_clear_error(&error);
            return {};
        }
        RecordPtr params;
        if (!parameters.isEmpty()) {
            // Record fields count from 1, so parameter i goes to field i + 1.
            params.reset(libmsi_record_new(guint(parameters.size())));
            for (qsizetype i = 0; i < parameters.size(); ++i)
                libmsi_record_set_string(params.get(), guint(i + 1), parameters.at(i).toUtf8().constData());
        }
        if (!libmsi_query_execute(q.get(), params.get(), &error)) {
            g_clear_error(&error);
            return {};
        }
        return q;
    }
};

CMsiDatabase::CMsiDatabase() : m_impl(std::make_unique<Impl>()) {}
CMsiDatabase::~CMsiDatabase() = default;

bool CMsiDatabase::Open(const QString& path)
{
    // A fresh Impl drops any database that was open before, so a failed Open always leaves the
    // object closed with an empty path.
    m_impl = std::make_unique<Impl>();
    GError* error = nullptr;
    LibmsiDatabase* db = libmsi_database_new(QFile::encodeName(path).constData(), LIBMSI_DB_FLAGS_READONLY, nullptr,
                                             &error);
    // Only a null handle signals failure; the error detail is thrown away.
    g_clear_error(&error);
    if (!db)
        return false;
    m_impl->db = db;
    m_impl->path = path;
    // A compound file of another kind opens too; a package has a Property table.
    if (!HasTable(QStringLiteral("Property"))) {
        // Resetting releases the handle and clears the path, so IsOpen then reports false.
        m_impl = std::make_unique<Impl>();
        return false;
    }
    return true;
}

bool CMsiDatabase::IsOpen() const { return m_impl->db != nullptr; }
QString CMsiDatabase::Path() const { return m_impl->path; }

bool CMsiDatabase::HasTable(const QString& table) const
{
    const auto rows = Select(QStringLiteral("SELECT `Name` FROM `_Tables` WHERE `Name` = ?"), {table});
    return rows && !rows->isEmpty();
}

// Rows are fetched until libmsi_query_fetch returns no record. A fetch error also ends the loop,
// and the rows read so far are returned as a success. Each row holds fields 1 to the record's
// field count.
std::optional<QList<QStringList>> CMsiDatabase::Select(const QString& query, const QStringList& parameters) const
{
    QueryPtr q = m_impl->Execute(query, parameters);
    if (!q)
        return std::nullopt;
    QList<QStringList> rows;
    while (true) {
        GError* error = nullptr;
        RecordPtr record(libmsi_query_fetch(q.get(), &error));
        g_clear_error(&error);
        if (!record)
            break;
        QStringList row;
        const guint count = libmsi_record_get_field_count(record.get());
        for (guint field = 1; field <= count; ++field)
            row.append(FieldText(record.get(), field));
        rows.append(row);
    }
    return rows;
}

QString CMsiDatabase::Property(const QString& name) const
{
    const auto rows = Select(QStringLiteral("SELECT `Value` FROM `Property` WHERE `Property` = ?"), {name});
    // A missing property and an empty value both give empty text.
    if (!rows || rows->isEmpty() || rows->first().isEmpty())
        return {};
    return rows->first().first();
}

std::optional<QByteArray> CMsiDatabase::Stream(const QString& name, qint64 maxBytes) const
{
    QueryPtr q = m_impl->Execute(QStringLiteral("SELECT `Data` FROM `_Streams` WHERE `Name` = ?"), {name});
    if (!q)
        return std::nullopt;
    GError* error = nullptr;
    RecordPtr record(libmsi_query_fetch(q.get(), &error));
    g_clear_error(&error);
    if (!record)
        return std::nullopt;
    // The stream is the record's only selected column, field 1. Once it is obtained, its reference
    // is dropped on every path below.
    GInputStream* stream = libmsi_record_get_stream(record.get(), 1);
    if (!stream)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    bool ok = true;
    while (true) {
        const gssize got = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, &error);
        if (got < 0) {
            g_clear_error(&error);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // The size is checked before appending. With maxBytes 100, a 100-byte stream succeeds
        // because the next read returns 0, while 101 bytes fail.
        if (bytes.size() + got > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(buffer, got);
    }
    g_object_unref(stream);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace Msi
