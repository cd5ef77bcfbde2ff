// Plays arbitrary bytes as an enhanced metafile into SVG. Whatever the bytes,
// the playing ends, and what it writes is a well-formed document that
// libxml2 reads without its limits lifted.
#include "framework/xml/xml_dom.h"
#include "gridwright/svg/svg_metafile_player.h"
#include "tests/support/fuzz_input.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    CSvgCreator svg;
    svg.LoadTemplateText(QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"><defs><style type=\"text/css\"><![CDATA[]]></style>"
        "</defs><g id=\"0\"/></svg>"));
    CSvgMetafilePlayer player(svg);
    const SvgPlayResult result = player.Play(FuzzInput::Bytes(data, size));
    if (!result.played && !result.damaged)
        std::abort();
    XmlDocument doc = XmlDocument::create();
    bool parsed = false;
    doc.loadXML(svg.GetXml(), &parsed);
    if (!parsed)
        std::abort();
    return 0;
}
