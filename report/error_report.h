// The uniform error report: how an unexpected failure inside a command is
// told to the user. A guarded procedure runs its numbered steps one after
// another; a failing step shows one "Application Error" box naming the
// procedure and the step's line, and the procedure goes on with the next.
#pragma once

#include "platform/controls.h"
#include "core/result.h"

#include <functional>
#include <optional>
#include <string>

namespace zentrope {

/// The text of the report: the description, CR LF, the location text, "at
/// line " and the line number, two lone CRs, and the request to e-mail a
/// screenshot to the support address.
std::string errorReportText(const std::string& description, const std::string& location, int line, const std::string& supportAddress);

/// Shows the report in a warning box titled "Application Error".
void ShowErrorReport(Dialogs& dialogs, const std::string& location, int line, const std::string& description);

/// Runs the steps of one procedure under the report.
class GuardedProcedure {
public:
    GuardedProcedure(Dialogs& dialogs, std::string location);

    /// Runs a step; a failure is reported at `line`.
    void step(int line, const std::function<Status()>& body);

    /// Runs the test of a conditional. A failing test is reported and counts
    /// as true, so that the body it guards runs next.
    bool test(int line, const std::function<Result<bool>()>& condition);

    /// Runs a step that gives a value; none when it failed (and was reported).
    template <typename T> std::optional<T> value(int line, const std::function<Result<T>()>& body)
    {
        auto result = body();
        if (result.ok())
            return std::move(result).value();
        report(line, result.error());
        return std::nullopt;
    }

    void report(int line, const Error& error);

private:
    Dialogs& m_dialogs;
    std::string m_location;
};

} // namespace zentrope
