// Writes a version-4 compound file (4096-byte sectors) with libgsf, so that
// the tests read a file that our writer did not make:
//   Top (5000 bytes), Sub/Small (100 bytes), Sub/Large (10000 bytes).
// Byte i of the stream tagged t is (31t + 7i + i/251) mod 256.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <vector>

static bool writeStream(GsfOutfile* parent, const char* name, int tag, int size)
{
    GsfOutput* stream = gsf_outfile_new_child(parent, name, FALSE);
    std::vector<guint8> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<guint8>((tag * 31 + i * 7 + i / 251) & 0xFF);
    const bool ok = gsf_output_write(stream, bytes.size(), bytes.data()) && gsf_output_close(stream);
    g_object_unref(stream);
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gsf_v4_writer FILE\n");
        return 2;
    }
    gsf_init();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(argv[1], &error);
    if (!sink) {
        std::fprintf(stderr, "%s\n", error ? error->message : "cannot create the file");
        return 1;
    }
    GsfOutfile* ole = gsf_outfile_msole_new_full(sink, 4096, 64);
    g_object_unref(sink);
    bool ok = writeStream(ole, "Top", 1, 5000);
    GsfOutput* sub = gsf_outfile_new_child(ole, "Sub", TRUE);
    ok = writeStream(GSF_OUTFILE(sub), "Small", 2, 100) && ok;
    ok = writeStream(GSF_OUTFILE(sub), "Large", 3, 10000) && ok;
    ok = gsf_output_close(sub) && ok;
    g_object_unref(sub);
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    gsf_shutdown();
    return ok ? 0 : 1;
}
