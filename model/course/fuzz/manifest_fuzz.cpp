// Loads arbitrary bytes as a course's "imsmanifest.xml" and asks what the
// course pane asks of it: organizations, their items and the pages they show.
#include "model/course/manifest.h"
#include "model/course/manifest_item.h"
#include "tests/support/fuzz_input.h"

#include "framework/xml/com_exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    const QString path = FuzzInput::AsFile(data, size, QStringLiteral("course/imsmanifest.xml"));
    try {
        CManifest manifest;
        if (!manifest.Load(path))
            return 0;
        int32_t position = -1;
        (void)manifest.GetOrganizationTitles(&position);
        (void)manifest.GetOrganization(-1);
        (void)manifest.GetPrintOrganizationIndex();
        int count = 0;
        for (const XmlElement& item : manifest.SelectAllItems()) {
            if (++count > 256)
                break;
            const CManifestItem wrapper(item);
            (void)manifest.GetItemPath(wrapper);
            (void)wrapper.GetTitle();
            (void)manifest.FindItem(wrapper.GetIdentifier());
        }
        (void)manifest.GetFirstResourceFolder();
        (void)manifest.GetCommonToolset(0);
    } catch (const CComException&) {
    }
    return 0;
}
