// Parses arbitrary bytes as a style sheet: the text must come back byte for
// byte, also through the style record loaded and saved unchanged; a changed
// declaration must read back, and the changed sheet must parse and write
// again to the same text.
#include "editor/css/css_rule_style_loader.h"
#include "editor/css/css_style_sheet.h"
#include "tests/support/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    // Latin-1 maps every byte to one character, so the text round trip is a byte round trip.
    const QString text = QString::fromLatin1(bytes);
    CssStyleSheet sheet(text);
    FuzzInput::RequireSame(bytes, sheet.cssText().toLatin1(), "sheet");

    const QString utf8 = QString::fromUtf8(bytes);
    FuzzInput::RequireSame(utf8.toUtf8(), CssStyleSheet(utf8).cssText().toUtf8(), "sheet as UTF-8");

    // A record loaded from each rule and saved unchanged leaves every byte.
    int loaded = 0;
    for (CssStyleRule* rule : sheet.rules()) {
        if (++loaded > 16)
            break;
        CCssRuleStyleLoader style;
        style.Load(rule, QString());
        style.Save(rule);
    }
    FuzzInput::RequireSame(bytes, sheet.cssText().toLatin1(), "load and save");

    int count = 0;
    for (CssStyleRule* rule : sheet.rules()) {
        if (++count > 16)
            break;
        for (const char* name : {"margin-left", "border-top-width", "font-family", "background-position-x", "list-style-type"})
            (void)rule->style().propertyValue(QString::fromLatin1(name));
        rule->style().setProperty(QStringLiteral("border-left-color"), QStringLiteral("blue"));
        Require(rule->style().propertyValue(QStringLiteral("border-left-color")) == u"blue", "a set longhand reads back");
        rule->style().setProperty(QStringLiteral("font-size"), QStringLiteral("12pt"));
        rule->style().removeProperty(QStringLiteral("margin"));
        Require(rule->style().propertyValue(QStringLiteral("margin-top")).isEmpty(), "a removed shorthand leaves no longhand");
    }
    const QString changed = sheet.cssText();
    const QString again = CssStyleSheet(changed).cssText();
    FuzzInput::RequireSame(changed.toUtf8(), again.toUtf8(), "changed sheet");
    const CssStyleSheet reparsed(changed);
    Require(reparsed.rules().size() == sheet.rules().size(), "a changed sheet keeps its rules");
    for (size_t i = 0; i < reparsed.rules().size() && i < 16; ++i)
        Require(reparsed.rules()[i]->style().propertyValue(QStringLiteral("border-left-color")) == u"blue", "a set longhand is in the text");
    return 0;
}
