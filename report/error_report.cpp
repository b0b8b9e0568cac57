// The error report's message and the step runner of guarded procedures.
#include "report/error_report.h"

#include "core/build_settings.h"

namespace zentrope {

std::string errorReportText(const std::string& description, const std::string& location, int line, const std::string& supportAddress)
{
    return description + "\r\n" + location + "at line " + std::to_string(line) + "\r\r" + "Please email screenshot of this message to "
        + supportAddress;
}

void ShowErrorReport(Dialogs& dialogs, const std::string& location, int line, const std::string& description)
{
    // The support address comes from the build settings, not the caller. The box offers only Ok,
    // so its answer is not read.
    dialogs.messageBox(errorReportText(description, location, line, build_settings::supportAddress), MessageButtons::Ok,
                       MessageIcon::Warning, std::string("Application Error"));
}

GuardedProcedure::GuardedProcedure(Dialogs& dialogs, std::string location) : m_dialogs(dialogs), m_location(std::move(location))
{ }

void GuardedProcedure::step(int line, const std::function<Status()>& body)
{
    // On failure the error is reported and the call returns normally, so the procedure goes on
    // with its next step.
    if (auto status = body(); !status.ok())
        report(line, status.error());
}

bool GuardedProcedure::test(int line, const std::function<Result<bool>()>& condition)
{
    auto result = condition();
    // The value is read only after ok() succeeds; a failed result falls through to the report.
    if (result.ok())
        return result.value();
    report(line, result.error());
    return true;
}

void GuardedProcedure::report(int line, const Error& error)
{
    // Only the error's description reaches the box.
    ShowErrorReport(m_dialogs, m_location, line, error.description);
}

} // namespace zentrope
