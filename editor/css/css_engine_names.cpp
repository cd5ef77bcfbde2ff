/*
 * Turns a script style name into its CSS form: a name with a hyphen is only lower-cased, four
 * irregular names are looked up, and any other name gets a hyphen before each capital.
 */
#include "editor/css/css_engine_names.h"

QString CssEngineNames::ToCssName(const QString& engineName)
{
    if (engineName.contains(u'-'))
        return engineName.toLower();
    if (engineName == u"styleFloat" || engineName == u"cssFloat")
        return QStringLiteral("float");
    // The scrollbar colours keep the run-together words of their CSS names.
    if (engineName == u"scrollbar3dLightColor")
        return QStringLiteral("scrollbar-3dlight-color");
    if (engineName == u"scrollbarDarkShadowColor")
        return QStringLiteral("scrollbar-darkshadow-color");
    QString css;
    // For example "fontFamily" becomes "font-family", and a leading capital gives a leading
    // hyphen: "MsFilter" becomes "-ms-filter".
    for (const QChar c : engineName) {
        if (c.isUpper()) {
            css += u'-';
            css += c.toLower();
        } else {
            css += c;
        }
    }
    return css;
}
