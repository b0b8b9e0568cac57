// The add-files command.
#include "filelist/add_files_command.h"

#include "filelist/file_list.h"
#include "report/error_report.h"
#include "report/locations.h"
#include "core/paths.h"

namespace zentrope {

static constexpr const char* tooManyFiles = "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.";

// Characters of UTF-8 text: every byte that does not continue a sequence.
static std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

static std::string fullPath(const ChosenFiles& chosen)
{
    return withTrailingSeparator(chosen.folder) + chosen.names.front();
}

std::size_t chosenNamesLength(const ChosenFiles& chosen)
{
    if (chosen.names.size() == 1)
        return characterCount(fullPath(chosen)) + 2;
    std::size_t length = characterCount(chosen.folder) + 1;
    for (const auto& name : chosen.names)
        length += characterCount(name) + 1;
    return length + 1;
}

void PushButton1_Click(Platform& platform)
{
    GuardedProcedure procedure(platform.dialogs, location::PushButton1_Click);
    auto& list = platform.window.fileList();
    ChosenFiles chosen;

    procedure.step(100, [&] {
        chosen = platform.dialogs.chooseFiles("Add File(s) - Hold Ctrl to select multiple files", "Publisher Files (*.pub)", "*.pub");
        return Status{};
    });
    if (chosenNamesLength(chosen) > chosenNamesLimit) {
        platform.dialogs.messageBox(tooManyFiles, MessageButtons::Ok, MessageIcon::None);
        return;
    }
    if (chosen.names.empty())
        return;
    if (chosen.names.size() == 1) {
        procedure.step(106, [&] {
            Append(list, fullPath(chosen));
            return Status{};
        });
        return;
    }
    for (const auto& name : chosen.names) {
        procedure.step(108, [&] {
            Append(list, RemoveDoubleBackslashes(chosen.folder + FileSystem::separator + name));
            return Status{};
        });
    }
}

} // namespace zentrope
