#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What the formula model needs of the program around it, set by the program
// (the formula editor fills them with the class layer's profile and message
// presenter) and by tests.

// Binary values of the user's profile, by section and entry.
class IFormulaProfile
{
public:
    virtual ~IFormulaProfile() = default;
    virtual std::optional<QByteArray> GetBinary(const QString& section, const QString& entry) = 0;
    virtual bool WriteBinary(const QString& section, const QString& entry, const QByteArray& value) = 0;
};

// Null (the start) means no profile: nothing is read, writing fails.
void SetFormulaProfile(IFormulaProfile* profile);
IFormulaProfile* GetFormulaProfile();

// Messages of the formula model (a file that could not be saved, a damaged
// settings value). Unset, they go to the framework's user-message reporter.
using FormulaReportFunction = std::function<void(const QString& message)>;
void SetFormulaReportFunction(FormulaReportFunction report);
void ReportFormulaMessage(const QString& message);
