#pragma once

// The texts of Qt's standard buttons (OK, Cancel, Yes, No ...) in the
// interface language. Qt asks its platform theme for them through the
// translation machinery, and no Qt translations are shipped or loaded, so
// under German every button box and message box would read "Cancel". This
// translator answers those requests from the shared string table (strings
// 61890 to 61907), looked up at each request so that it follows the
// language the program switches to.

#include <QTranslator>

#include <optional>

class CStandardButtonTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // The string id of a platform theme's button text (mnemonics ignored);
    // none for any other text.
    static std::optional<uint32_t> StringIdOf(const char* context, const char* sourceText);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Installs one translator on the application, once.
    static void Install();
};
