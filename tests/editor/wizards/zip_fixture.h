#pragma once

// Small ZIP archives for the wizard tests, written with libzip (a writer
// other than the suite's reader): plain entries, hostile names, a symbolic
// link and an encrypted entry.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace ZipFixture {

struct Entry
{
    QByteArray name;
    QByteArray data;
    enum Kind { File, Folder, Link, Encrypted } kind = File;
};

inline bool write(const QString& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const Entry& e : entries) {
        zip_int64_t index = -1;
        if (e.kind == Entry::Folder) {
            index = zip_dir_add(zip, e.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_buffer(zip, e.data.constData(), zip_uint64_t(e.data.size()), 0);
            index = zip_file_add(zip, e.name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(zip);
            return false;
        }
        if (e.kind == Entry::Link)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
        if (e.kind == Entry::Encrypted)
            zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_AES_256, "secret");
    }
    return zip_close(zip) == 0;
}

} // namespace ZipFixture
