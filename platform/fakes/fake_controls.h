// Test fakes of the main window, the file list and the dialogs: plain
// in-memory state, scripted answers, and a record of every box shown.
#pragma once

#include "platform/controls.h"

#include <deque>
#include <functional>
#include <map>

namespace zentrope::fakes {

// In-memory list whose positions, taken and returned, are 1-based: itemText(1) reads m_items[0].
// The at() calls throw std::out_of_range for a position outside 1..count().
class FakeFileList final : public FileListControl {
public:
    int count() const override { return static_cast<int>(m_items.size()); }
    std::string itemText(int position) const override { return m_items.at(position - 1).text; }
    void setItemText(int position, const std::string& text) override { m_items.at(position - 1).text = text; }
    // Each item gets the next id from m_nextId. Neither remove nor clear resets m_nextId, so an id
    // held from before never matches a later item.
    void append(const std::string& text) override { m_items.push_back({text, m_nextId++}); }
    void remove(int position) override;
    // The selection is dropped along with the items, so selectedPosition() gives none afterwards.
    void clear() override
    {
        m_items.clear();
        m_selected.reset();
    }
    std::optional<int> selectedPosition() const override { return m_selected; }
    // Stores any position as given, without checking it against count().
    void select(int position) override { m_selected = position; }
    // Nothing scrolls; each request is appended so a test can check which rows were brought into
    // view, and in what order.
    void ensureVisible(int position) override { visibleRequests.push_back(position); }
    ItemId itemId(int position) const override { return m_items.at(position - 1).id; }
    std::optional<int> positionOf(ItemId item) const override;
    std::optional<int> positionAt(int x, int y) const override;
    void addColumn(const std::string& header) override { columns.push_back(header); }
    // A later width for the same column replaces the earlier one.
    void setColumnWidth(int column, int twips) override { columnWidths[column] = twips; }
    Status setDragPointer(const std::string& iconPath) override
    {
        dragPointer = iconPath;
        return {};
    }
    // The text "arrow" marks the plain pointer, so a test can tell it apart from an icon path.
    void setArrowPointer() override { dragPointer = "arrow"; }

    /// All item texts, top to bottom.
    std::vector<std::string> texts() const;

    /// Each item is `rowHeight` high, the first at y = 0.
    static constexpr int rowHeight = 20;

    // These public members are records for tests to read; the program under test only reaches them
    // through the overrides above.
    std::vector<std::string> columns;
    std::map<int, int> columnWidths;
    std::vector<int> visibleRequests;
    std::string dragPointer;

private:
    // Pairs the shown text with the id that stays with the item while other rows move.
    struct Item {
        std::string text;
        ItemId id;
    };
    std::vector<Item> m_items;
    std::optional<int> m_selected;
    ItemId m_nextId = 1;
};

// Fake window that keeps the current value of each setting. Pointer and progress changes are also
// appended to a history, so a test sees the whole sequence and not just the last value.
class FakeMainWindow final : public MainWindowControl {
public:
    void setCaption(const std::string& text) override { m_caption = text; }
    std::string caption() const override { return m_caption; }
    void setProgramIcon() override { hasProgramIcon = true; }
    Status applySkin(const std::string& path) override
    {
        skin = path;
        return {};
    }
    Status loadMouseIcon(const std::string& path) override
    {
        mouseIcon = path;
        return {};
    }
    MousePointer pointer() const override { return m_pointer; }
    void setPointer(MousePointer pointer) override
    {
        // The current pointer is kept for pointer(), and every change is logged, including a
        // repeat of the same pointer.
        m_pointer = pointer;
        pointerHistory.push_back(pointer);
    }
    std::string outputFolderText() const override { return m_outputFolder; }
    void setOutputFolderText(const std::string& text) override;
    int progressValue() const override { return m_progressValue; }
    void setProgressValue(int percent) override
    {
        // The value is stored as given, without clamping to 0..100.
        m_progressValue = percent;
        progressValues.push_back(percent);
    }
    std::string progressText() const override { return m_progressText; }
    void setProgressText(const std::string& text) override
    {
        m_progressText = text;
        progressTexts.push_back(text);
    }
    // The same embedded list is returned on every call, so tests can inspect it through the public
    // list member.
    FileListControl& fileList() override { return list; }
    // Reports the fixed pointerY, 330 unless a test sets it, whatever the list's rows.
    int screenPointerY() const override { return pointerY; }

    /// Called on every change of the output folder text, as the window's
    /// change event would be.
    std::function<void()> onOutputFolderChanged;

    FakeFileList list;
    bool hasProgramIcon = false;
    std::string skin;
    std::string mouseIcon;
    int pointerY = 330;
    std::vector<MousePointer> pointerHistory;
    std::vector<int> progressValues;
    std::vector<std::string> progressTexts;

private:
    std::string m_caption;
    MousePointer m_pointer = MousePointer::Default;
    std::string m_outputFolder;
    int m_progressValue = 0;
    // Until setProgressText is called, the text reads "Progress Bar".
    std::string m_progressText = "Progress Bar";
};

/// One message box as it was shown.
struct ShownMessage {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
    // Filled from the box's own title when one was given, otherwise from the application title.
    std::string title; ///< the title the box showed
};

// Each call is appended to its request list before an answer is taken from the front of the
// matching deque.
class FakeDialogs final : public Dialogs {
public:
    void setApplicationTitle(const std::string& title) override { m_title = title; }
    std::string applicationTitle() const override { return m_title; }
    MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                             const std::optional<std::string>& title) override;
    std::string inputBox(const std::string& prompt, const std::string& defaultAnswer) override;
    ChosenFiles chooseFiles(const std::string& title, const std::string& filterDescription, const std::string& filterPattern) override;
    std::string browseForFolder(const std::string& title, const std::string& startFolder) override;

    /// Scripted answers, taken in order; when none is left, a message box is
    /// answered Ok (Yes for a question), an input box and dialogs cancelled.
    std::deque<MessageAnswer> messageAnswers;
    // When empty, inputBox returns an empty string.
    std::deque<std::string> inputAnswers;
    // When empty, chooseFiles returns an empty ChosenFiles.
    std::deque<ChosenFiles> chosenFiles;
    // When empty, browseForFolder returns an empty string.
    std::deque<std::string> chosenFolders;

    /// Runs inside each message box, while it is open.
    std::function<void(const ShownMessage&)> whileMessageShown;

    // Every message box in the order shown, including those answered by default.
    std::vector<ShownMessage> messages;
    struct InputRequest {
        std::string prompt, defaultAnswer, title;
    };
    // Each input box request, recorded with the application title current at the time.
    std::vector<InputRequest> inputRequests;
    struct FileDialogRequest {
        std::string title, filterDescription, filterPattern;
    };
    std::vector<FileDialogRequest> fileDialogRequests;
    struct FolderRequest {
        std::string title, startFolder;
    };
    std::vector<FolderRequest> folderRequests;

private:
    // Serves as the fallback message box title and is recorded with each input request; it starts
    // empty.
    std::string m_title;
};

} // namespace zentrope::fakes
