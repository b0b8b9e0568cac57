// The converter's state for one run, private to this host and this run.
#include "convert/private_run_state.h"

#include "platform/linux/ini_file.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/progid_table.h"
#include "platform/linux/stand_in_location.h"
#include "platform/pdf_printer_contract.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zentrope {

namespace {

// The stand-in the user registered when it can run, else the one beside
// this program.
Result<std::string> standInProgram()
{
    if (auto registered = ProgIdTable().serverOf(publisherProgId); registered && access(registered.value().c_str(), X_OK) == 0)
        return registered.value();
    auto beside = standInBesideThisProgram();
    if (!beside)
        return failure("No Publisher stand-in can be found: none is registered for this user (zentrope-setup "
                       "registers one) and none is beside this program ("
                       + beside.error().description + ")");
    return beside.value();
}

bool isPrivateFolderOfMine(const char* path)
{
    struct stat status { };
    return path && path[0] == '/' && lstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & 077) == 0;
}

constexpr const char* ownerFileName = "owner";

// Whether the stand-ins' sockets fit below a run folder in `parent`: a Unix
// socket's path has room for 107 bytes.
bool socketsFitBelow(const std::string& parent, const std::string& runFolderPrefix)
{
    const std::string longestSocket
        = parent + "/" + runFolderPrefix + "XXXXXX/runtime/kestrelon-automation/" + publisherProgId + ".4194304";
    return longestSocket.size() < sizeof(sockaddr_un::sun_path);
}

// The user's runtime folder is host-local and private by definition; the
// temporary folder is host-local, and mkdtemp makes the run's folder 0700.
std::string parentOfRunFolders(const std::string& runFolderPrefix)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); isPrivateFolderOfMine(runtime) && socketsFitBelow(runtime, runFolderPrefix))
        return runtime;
    if (const char* temporary = std::getenv("TMPDIR"); temporary && temporary[0] == '/' && socketsFitBelow(temporary, runFolderPrefix))
        return temporary;
    return "/tmp";
}

// A run killed before it could tidy up leaves its folder; the folder is on
// this host, so its owner's process id tells whether that run still lives.
void removeFoldersOfEndedRuns(const std::string& parent, const std::string& runFolderPrefix)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const auto name = entry.path().filename().string();
        struct stat status { };
        if (!name.starts_with(runFolderPrefix) || lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != geteuid())
            continue;
        std::ifstream owner(entry.path() / ownerFileName);
        long pid = 0;
        if (!(owner >> pid) || pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

Result<std::string> makeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0)
        return failure("The private folder \"" + path + "\" cannot be made: " + std::strerror(errno) + ".");
    return path;
}

std::optional<std::string> fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Status writeFileText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file)
        return failure("\"" + path + "\" cannot be written.");
    return {};
}

} // namespace

Result<std::unique_ptr<PrivateRunState>> PrivateRunState::create(const std::string& programName)
{
    const auto runFolderPrefix = programName + ".";
    const auto program = TRY(standInProgram());
    const auto userSettings = fileText(userConfigurationFolder() + "/Kestrelon/settings.ini");

    const auto parent = parentOfRunFolders(runFolderPrefix);
    removeFoldersOfEndedRuns(parent, runFolderPrefix);
    std::string pattern = parent + "/" + runFolderPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return failure("No private folder for the run can be made in \"" + parent + "\": " + std::strerror(errno) + ".");
    std::unique_ptr<PrivateRunState> state(new PrivateRunState(pattern));
    TRY_STATUS(writeFileText(state->m_folder + "/" + ownerFileName, std::to_string(getpid()) + "\n"));
    const auto configuration = TRY(makeFolder(state->m_folder + "/config"));
    TRY(makeFolder(configuration + "/Kestrelon"));
    const auto runtime = TRY(makeFolder(state->m_folder + "/runtime"));
    if (userSettings)
        TRY_STATUS(writeFileText(configuration + "/Kestrelon/settings.ini", *userSettings));

    // The stand-ins inherit the environment, so they find the same files.
    if (setenv("XDG_CONFIG_HOME", configuration.c_str(), 1) != 0 || setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) != 0)
        return failure(std::string("The run's private folder cannot be set: ") + std::strerror(errno) + ".");
    TRY_STATUS(ProgIdTable().registerServer(publisherProgId, program));
    TRY_STATUS(PrinterList().install(pdfPrinterName, pdfPrinterPort));
    return state;
}

PrivateRunState::~PrivateRunState()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace zentrope
