// The sample documents.
#include "shell/sample_files.h"

#include "filelist/file_list.h"
#include "filelist/file_listing.h"
#include "report/error_report.h"
#include "report/locations.h"
#include "core/paths.h"
#include "platform/file_queries.h"
#include "shell/text_cipher.h"

#include <vector>

namespace zentrope {

static constexpr const char* openFolderQuestion
    = "Would you like this software to open the folder where these sample files are stored (so that you can view them "
      "before working with them)?";

// The samples folder is the "Samples" folder directly inside the application path, joined with the
// platform separator.
static std::string samplesFolder(Platform& platform)
{
    return platform.shell.applicationPath() + FileSystem::separator + "Samples";
}

// The parts between the "|" separators; none for the empty text.
static std::vector<std::string> splitAtBars(const std::string& text)
{
    // Splitting "a|b|" gives "a", "b" and a final empty part; only the empty text gives no parts
    // at all, which keeps an empty recorded list from yielding one empty path.
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::size_t start = 0;
    for (auto bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // The text after the last bar, or the whole text when there is no bar, is always kept as the
    // last part.
    parts.push_back(text.substr(start));
    return parts;
}

Status CaptureSampleFiles(Platform& platform)
{
    const auto folder = samplesFolder(platform);
    const auto names = GetFilesInFolder(platform.files, folder, "*.*");
    std::string list;
    // The names come from a list whose entries are indexed from 1 to upperBound, so the loop
    // starts at 1 rather than 0.
    for (int index = 1; index <= names.upperBound(); ++index)
        list += folder + FileSystem::separator + names[index] + "|";
    // This drops the bar after the last path. A folder with no files records an empty text, so
    // Form_Load's emptiness test captures the list again on the next start.
    if (!list.empty())
        list.pop_back();
    return platform.settings.write(snapshotSetting, ScrambleText(platform.clock, list, cipherKey));
}

Status LoadSampleFiles(Platform& platform)
{
    auto& list = platform.window.fileList();
    const auto value = platform.settings.read(snapshotSetting, "False");
    // Every part is checked with FileExists before it is listed. Any part of an unset or outdated
    // setting that names no existing file adds nothing, and paths that are already in the list are
    // not added a second time.
    for (const auto& part : splitAtBars(UnscrambleText(platform.clock, value, cipherKey))) {
        if (FileExists(platform.files, part) && !ListContainsFile(list, part))
            Append(list, part);
    }
    // The folder is offered after the list is loaded, whatever was added; the result of opening it
    // is ignored, so this always succeeds.
    if (platform.dialogs.messageBox(openFolderQuestion, MessageButtons::YesNo, MessageIcon::None) == MessageAnswer::Yes)
        (void)platform.shell.open(withTrailingSeparator(samplesFolder(platform)));
    return {};
}

void PushButton6_Click(Platform& platform)
{
    GuardedProcedure procedure(platform.dialogs, location::PushButton6_Click);
    procedure.step(100, [&] { return LoadSampleFiles(platform); });
}

} // namespace zentrope
