// What the tests on the real stand-ins and programs share: running programs,
// registering the stand-ins in the test's own configuration folder, and
// finding the instances listed in the running-object table.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zentrope::test_support {

struct ProgramRun {
    int exitStatus = -1; ///< -1 when the program could not run or was killed
    std::string output;  ///< standard output, and standard error unless kept apart
    std::string errors;  ///< standard error when kept apart
};

/// Where a program's standard error goes.
enum class ErrorOutput { WithOutput, Apart };

/// Runs a program without a shell and waits for it.
ProgramRun runProgram(const std::vector<std::string>& arguments, ErrorOutput errorOutput = ErrorOutput::WithOutput);

/// Registers the Publisher stand-in and the PDF printer for this test
/// process's user with the set-up command beside the program.
void registerStandIns();

/// Makes "Publisher.Application" start `program` instead.
void registerPublisherProgram(const std::string& program);

/// The processes listed in the running-object table.
std::vector<pid_t> listedPublisherProcesses();

/// Whether a process exists (a zombie counts as gone).
bool processExists(pid_t pid);

} // namespace zentrope::test_support
