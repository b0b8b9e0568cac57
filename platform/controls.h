// The main window's controls as the program's logic drives them, the dialogs
// and message boxes it shows, and the events the window reports back.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrope {

/// The window's mouse pointer; it doubles as the program's busy flag.
enum class MousePointer : int {
    Default = 0,
    Arrow = 1,
    Hourglass = 11, ///< a long operation runs
    Custom = 99,    ///< the hand cursor, shown over push buttons
};

/// Identifies a list item for as long as it stays in the list, whatever its
/// position; a removed item's identity is never reused.
using ItemId = std::uint64_t;

/// The file list: one item per document, its text the document's full path.
/// Positions are 1-based.
class FileListControl {
public:
    virtual ~FileListControl() = default;

    virtual int count() const = 0;
    /// Precondition: 1 <= position <= count().
    virtual std::string itemText(int position) const = 0;
    virtual void setItemText(int position, const std::string& text) = 0;
    virtual void append(const std::string& text) = 0;
    virtual void remove(int position) = 0;
    virtual void clear() = 0;

    /// The current item: the one last clicked or moved to with the keyboard.
    virtual std::optional<int> selectedPosition() const = 0;
    virtual void select(int position) = 0;
    /// Scrolls just enough to show the item.
    virtual void ensureVisible(int position) = 0;

    virtual ItemId itemId(int position) const = 0;
    /// The item's position, or none once it has left the list.
    virtual std::optional<int> positionOf(ItemId item) const = 0;
    /// The item at a point in the list's coordinates, or none.
    virtual std::optional<int> positionAt(int x, int y) const = 0;

    virtual void addColumn(const std::string& header) = 0;
    virtual void setColumnWidth(int column, int twips) = 0;

    /// Shows the pointer image from an icon file over the list.
    virtual Status setDragPointer(const std::string& iconPath) = 0;
    virtual void setArrowPointer() = 0;
};

/// The main window.
class MainWindowControl {
public:
    virtual ~MainWindowControl() = default;

    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;
    virtual void setProgramIcon() = 0;

    /// Applies a style sheet file to the window and its frame.
    virtual Status applySkin(const std::string& styleSheetPath) = 0;

    /// Loads the image that the custom pointer shows.
    virtual Status loadMouseIcon(const std::string& cursorPath) = 0;

    virtual MousePointer pointer() const = 0;
    virtual void setPointer(MousePointer pointer) = 0;

    /// The output folder box; setting its text raises the change event.
    virtual std::string outputFolderText() const = 0;
    virtual void setOutputFolderText(const std::string& text) = 0;

    virtual int progressValue() const = 0;
    virtual void setProgressValue(int percent) = 0;
    virtual std::string progressText() const = 0;
    virtual void setProgressText(const std::string& text) = 0;

    virtual FileListControl& fileList() = 0;

    /// The pointer's position on the screen, in pixels from its top left.
    virtual int screenPointerY() const = 0;
};

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning };
enum class MessageAnswer { Ok, Yes, No };

/// What the open-files dialog returned: the folder and the chosen names, in
/// the dialog's order. Empty names: cancelled.
struct ChosenFiles {
    std::string folder;
    std::vector<std::string> names;
};

/// Modal dialogs and message boxes. Boxes given no title show the
/// application title.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void setApplicationTitle(const std::string& title) = 0;
    virtual std::string applicationTitle() const = 0;

    /// Line breaks in `text` may be CR LF or a lone CR.
    virtual MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                     const std::optional<std::string>& title = std::nullopt)
        = 0;

    /// The typed answer; the empty text when cancelled.
    virtual std::string inputBox(const std::string& prompt, const std::string& defaultAnswer) = 0;

    /// A multi-select open dialog with one filter entry.
    virtual ChosenFiles chooseFiles(const std::string& title, const std::string& filterDescription, const std::string& filterPattern) = 0;

    /// The chosen folder, without a trailing separator except at the root;
    /// the empty text when cancelled.
    virtual std::string browseForFolder(const std::string& title, const std::string& startFolder) = 0;
};

/// The push buttons of the main window.
enum class PushButton : int {
    AddFiles = 1,     ///< "Add Publisher File(s)"
    StartExport = 2,  ///< "Start Exporting to PDF"
    Help = 3,         ///< "Help"
    AddFolder = 4,    ///< "Add All Publisher Files In Folder"
    ClearList = 5,    ///< "Clear List"
    LoadSamples = 6,  ///< "Load Sample/Example Files"
    BrowseOutput = 7, ///< "..."
};

/// Where a mouse move over the window happened, for the hover rule.
enum class HoverArea { Button, Background, Frame };

/// Key codes the list reacts to.
constexpr int DeleteKeyCode = 46;

/// What the main window reports to the program's logic. Every call runs on
/// the user-interface thread and may nest inside a yield of another.
class MainWindowEvents {
public:
    virtual ~MainWindowEvents() = default;

    virtual void load() = 0;
    virtual void clicked(PushButton button) = 0;
    virtual void mouseMoved(HoverArea area) = 0;
    virtual void outputFolderChanged() = 0;

    virtual void listDoubleClicked() = 0;
    virtual void listKeyDown(int keyCode) = 0;
    virtual void listPressed() = 0;
    virtual void listItemClicked() = 0;
    virtual void listMouseMoved(int x, int y) = 0;
    virtual void listReleased() = 0;

    /// Whether a drag that carries these file paths (none: not a file list)
    /// may be dropped.
    virtual bool acceptsDrop(const std::optional<std::vector<std::string>>& paths) = 0;
    virtual void dropped(const std::vector<std::string>& paths) = 0;
};

} // namespace zentrope
