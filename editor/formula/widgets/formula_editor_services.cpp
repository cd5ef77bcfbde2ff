/*
 * Installs the formula model's two services: the profile is an adapter over the application's
 * binary profile values, and reported messages appear in an exclamation message box. Calling it
 * again adds nothing, and a profile that is already set is kept.
 */
#include "editor/formula/widgets/formula_editor_services.h"

#include "editor/formula/formula_services.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"

namespace {

// The application's profile; without an application object there is none.
class CAppFormulaProfile : public IFormulaProfile
{
public:
    std::optional<QByteArray> GetBinary(const QString& section, const QString& entry) override
    {
        QByteArray data;
        // With no application object, or with no stored value, the caller gets no value at all
        // rather than an empty array.
        if (!AfxGetApp() || !AfxGetApp()->GetProfileBinary(section, entry, data))
            return std::nullopt;
        return data;
    }
    bool WriteBinary(const QString& section, const QString& entry, const QByteArray& value) override
    {
        return AfxGetApp() && AfxGetApp()->WriteProfileBinary(section, entry, value);
    }
};

bool g_reportInstalled = false;

} // namespace

void InstallFormulaEditorServices()
{
    static CAppFormulaProfile profile;
    if (!GetFormulaProfile())
        SetFormulaProfile(&profile);
    if (!g_reportInstalled) {
        g_reportInstalled = true;
        SetFormulaReportFunction([](const QString& message) { AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION); });
    }
}
