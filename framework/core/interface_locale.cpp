#include "framework/core/interface_locale.h"

namespace {

struct State
{
    uint16_t languageId = 1033;
    QString abbreviation = QStringLiteral("ENU");
    QLocale numbers = QLocale(QLocale::English, QLocale::UnitedStates);
};

State& state()
{
    static State s;
    return s;
}

} // namespace

uint16_t CInterfaceLocale::LanguageId()
{
    return state().languageId;
}

QString CInterfaceLocale::LanguageAbbreviation()
{
    return state().abbreviation;
}

QLocale CInterfaceLocale::NumberLocale()
{
    return state().numbers;
}

void CInterfaceLocale::SetLanguage(uint16_t languageId, const QString& abbreviation, const QLocale& numberLocale)
{
    state().languageId = languageId;
    state().abbreviation = abbreviation.left(19);
    state().numbers = numberLocale;
}

void CInterfaceLocale::SetNumberLocale(const QLocale& numberLocale)
{
    state().numbers = numberLocale;
}

void CInterfaceLocale::Reset()
{
    state() = State();
}
