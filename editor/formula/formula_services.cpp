/*
 * Keeps the process-wide formula profile pointer and message reporter; a reporter that has been
 * set receives formula messages, and otherwise ShowUserMessage does.
 */
#include "editor/formula/formula_services.h"

#include "framework/core/user_message.h"

namespace {
IFormulaProfile* g_formulaProfile = nullptr;

// A function-local static is built on first use, so static initialisation order cannot reach it
// unbuilt.
FormulaReportFunction& formulaReport()
{
    static FormulaReportFunction report;
    return report;
}
} // namespace

void SetFormulaProfile(IFormulaProfile* profile)
{
    g_formulaProfile = profile;
}

IFormulaProfile* GetFormulaProfile()
{
    return g_formulaProfile;
}

void SetFormulaReportFunction(FormulaReportFunction report)
{
    formulaReport() = std::move(report);
}

void ReportFormulaMessage(const QString& message)
{
    if (formulaReport())
        formulaReport()(message);
    else
        ShowUserMessage(message);
}
