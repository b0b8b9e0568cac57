// Test fakes of the main window, the file list and the dialogs.
#include "platform/fakes/fake_controls.h"

namespace zentrope::fakes {

// Positions are 1-based, so position 1 erases the first item. A selection left past the new end
// moves to the last item, or is cleared when the list becomes empty. A selection at or before the
// end keeps its number, even when the items below it have shifted up.
void FakeFileList::remove(int position)
{
    m_items.erase(m_items.begin() + (position - 1));
    if (m_selected && *m_selected > count())
        m_selected = count() > 0 ? std::optional<int>(count()) : std::nullopt;
}

// Linear scan that returns the 1-based position of the item with this id. It returns none once
// that item has been removed or the list cleared.
std::optional<int> FakeFileList::positionOf(ItemId item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == item)
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

// x is ignored; only the row matters. With rowHeight 20, y = 45 gives 45 / 20 + 1 = 3. A y below
// the last row gives none, as does a negative y.
std::optional<int> FakeFileList::positionAt(int, int y) const
{
    if (y < 0)
        return std::nullopt;
    int position = y / rowHeight + 1;
    if (position > count())
        return std::nullopt;
    return position;
}

std::vector<std::string> FakeFileList::texts() const
{
    std::vector<std::string> result;
    for (const auto& item : m_items)
        result.push_back(item.text);
    return result;
}

void FakeMainWindow::setOutputFolderText(const std::string& text)
{
    m_outputFolder = text;
    if (onOutputFolderChanged)
        onOutputFolderChanged();
}

// The box is recorded first, then whileMessageShown may act on it, and only then is the answer
// taken. A box shown without a title records the application title set earlier.
MessageAnswer FakeDialogs::messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                      const std::optional<std::string>& title)
{
    ShownMessage shown{text, buttons, icon, title.value_or(m_title)};
    messages.push_back(shown);
    if (whileMessageShown)
        whileMessageShown(shown);
    if (!messageAnswers.empty()) {
        auto answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // With no scripted answer left, a YesNo box answers Yes and any other box answers Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

std::string FakeDialogs::inputBox(const std::string& prompt, const std::string& defaultAnswer)
{
    inputRequests.push_back({prompt, defaultAnswer, m_title});
    // An empty string stands for a cancelled input box.
    if (inputAnswers.empty())
        return {};
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

ChosenFiles FakeDialogs::chooseFiles(const std::string& title, const std::string& filterDescription, const std::string& filterPattern)
{
    fileDialogRequests.push_back({title, filterDescription, filterPattern});
    // An empty ChosenFiles stands for a cancelled file dialog.
    if (chosenFiles.empty())
        return {};
    auto chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
}

std::string FakeDialogs::browseForFolder(const std::string& title, const std::string& startFolder)
{
    folderRequests.push_back({title, startFolder});
    // An empty string stands for a cancelled folder dialog.
    if (chosenFolders.empty())
        return {};
    auto folder = chosenFolders.front();
    chosenFolders.pop_front();
    return folder;
}

} // namespace zentrope::fakes
