// A conversion worker over the real stand-ins.
#include "convert/stand_in_worker.h"

#include "platform/linux/file_registry.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/linux/xdg_settings_store.h"

namespace zentrope {

namespace {

AutomationDeadlines deadlinesOf(SettingsStore& settings, std::optional<std::chrono::milliseconds> documentDeadline)
{
    auto deadlines = deadlinesFromSettings(settings);
    if (documentDeadline) {
        deadlines.open = *documentDeadline;
        deadlines.printOut = *documentDeadline;
    }
    return deadlines;
}

// The platform objects one worker owns; built before the worker that
// refers to them.
struct WorkerPlatform {
    explicit WorkerPlatform(std::optional<std::chrono::milliseconds> documentDeadline) : automation(deadlinesOf(settings, documentDeadline))
    { }

    XdgSettingsStore settings;
    StandInAutomation automation;
    FileRegistry registry;
    PrinterList printers{printerLockDeadlineFromSettings(settings)};
};

class OwningWorker final : public ConversionWorker {
public:
    OwningWorker(std::unique_ptr<WorkerPlatform> platform, InstanceLimits limits)
        : ConversionWorker(platform->automation, platform->registry, platform->printers, std::move(limits)), m_platform(std::move(platform))
    { }

private:
    std::unique_ptr<WorkerPlatform> m_platform;
};

} // namespace

std::unique_ptr<ConversionWorker> makeStandInWorker(InstanceLimits limits, std::optional<std::chrono::milliseconds> documentDeadline)
{
    return std::make_unique<OwningWorker>(std::make_unique<WorkerPlatform>(documentDeadline), std::move(limits));
}

} // namespace zentrope
