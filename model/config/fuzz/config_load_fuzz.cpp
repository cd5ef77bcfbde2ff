// Loads arbitrary bytes as the configuration file and reads every list the
// programs read from it; a file that loads is written, loaded and written
// again, which must give the same bytes.
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings_xml.h"
#include "model/config/content_array.h"
#include "model/config/user.h"
#include "model/config/user_group.h"
#include "tests/support/fuzz_input.h"

#include "framework/xml/com_exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    // The loaders take a path, so the input bytes are first written to a file under the expected
    // name.
    const QString path = FuzzInput::AsFile(data, size, QStringLiteral("Tessaly.config"));
    QByteArray first;
    try {
        CTessalyConfig config;
        (void)config.Load(path);
        CTessalySettingsXml settings;
        if (!settings.LoadConfig(path))
            return 0;
        QStringList names;
        settings.GetCourseNames(names);
        CCourseArray courses;
        settings.GetGroupCourses(courses);
        CExamArray exams;
        settings.GetGroupExams(exams);
        CUserGroupArray groups;
        settings.GetGroups(groups);
        CUserArray users;
        // The parity of the input size picks the flag, so runs cover both branches.
        settings.GetUsers(users, size % 2 == 0);
        // If the document cannot be serialized, the run ends without the round-trip check.
        if (XmlHr::Failed(settings.GetDocument().serialize(&first)))
            return 0;
    } catch (const CComException&) {
        // An exception from any step counts as rejected input, not as a failure.
        return 0;
    }
    const QString again = FuzzInput::AsFile(reinterpret_cast<const uint8_t*>(first.constData()), size_t(first.size()),
                                            QStringLiteral("again/Tessaly.config"));
    CTessalySettingsXml reloaded;
    if (!reloaded.LoadConfig(again)) {
        std::fprintf(stderr, "written configuration does not load\n");
        // Output that the program itself cannot load again is reported by aborting, which the
        // fuzzer records as a crash.
        std::abort();
    }
    QByteArray second;
    reloaded.GetDocument().serialize(&second);
    // The second write must equal the first byte for byte; the first write need not equal the
    // input.
    FuzzInput::RequireSame(first, second, "configuration");
    return 0;
}
