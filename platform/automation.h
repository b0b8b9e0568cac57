// The automation interface through which the program drives Publisher: object
// creation by ProgID, the running-object lookup, and the few calls the export
// makes on an application and its active publication. On this machine the
// objects are Publisher stand-in processes; tests use scripted fakes.
#pragma once

#include "core/result.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrope {

/// The PDF printer's word on one print job.
struct PrintOutcome {
    bool written = false; ///< true: the PDF is complete at `path`
    std::string path;     ///< where the job was written (or was to be written)
    std::string reason;   ///< why the job failed, when it did
    /// Fonts the document names whose stand-in faces the printer's machine
    /// lacks (other faces stood in for them).
    std::vector<std::string> missingFaces;
    /// Pictures the PDF was written without, as they could not be decoded,
    /// each named with its page.
    std::vector<std::string> leftOutPictures;
};

/// The active publication of an application (`ActiveDocument`).
class Publication {
public:
    virtual ~Publication() = default;

    /// The name of the printer the publication prints to.
    virtual Result<std::string> activePrinter() = 0;
    virtual Status setActivePrinter(const std::string& printerName) = 0;

    /// Starts one print job on the active printer.
    virtual Status printOut(int fromPage, int toPage, const std::string& printToFile, int copies, bool collate) = 0;
};

/// One reference to a Publisher application instance. The instance ends on
/// `quit()`, or when the last reference to it is released.
class PublisherApplication {
public:
    virtual ~PublisherApplication() = default;

    /// Opens the document; it becomes the active publication.
    virtual Status open(const std::string& path, bool readOnly, bool addToRecentFiles, int saveOption) = 0;

    /// The open publication; fails when there is none.
    virtual Result<std::unique_ptr<Publication>> activeDocument() = 0;

    /// Waits up to `wait` for the printer's word on the last print job of
    /// this instance. No value: nothing heard yet. Fails when the instance is
    /// gone or the printer has been silent for longer than its deadline.
    virtual Result<std::optional<PrintOutcome>> waitForPrintOutcome(std::chrono::milliseconds wait) = 0;

    /// Ends the instance.
    virtual Status quit() = 0;

    /// A late-bound property, looked up by name at call time (such as "name").
    virtual Result<std::string> property(const std::string& name) = 0;
};

using ApplicationReference = std::shared_ptr<PublisherApplication>;

/// The property holding the instance's process id, for watching its memory.
inline constexpr const char* processIdProperty = "ProcessId";

/// Object creation and lookup by ProgID.
class Automation {
public:
    virtual ~Automation() = default;

    /// Starts a new instance of the class registered under `progId`.
    virtual Result<ApplicationReference> createObject(const std::string& progId) = 0;

    /// Attaches to a running instance of the class registered under `progId`;
    /// never starts one.
    virtual Result<ApplicationReference> getObject(const std::string& progId) = 0;
};

} // namespace zentrope
