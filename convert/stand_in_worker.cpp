// A conversion worker over the real stand-ins.
#include "convert/stand_in_worker.h"

#include "platform/linux/file_registry.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/linux/xdg_settings_store.h"

namespace zentrope {

namespace {

// Starts from every deadline in the user's settings and replaces only the per-document one when a
// limit is given, so the other deadlines always come from the settings.
AutomationDeadlines deadlinesOf(SettingsStore& settings, std::optional<std::chrono::milliseconds> documentTimeLimit)
{
    auto deadlines = deadlinesFromSettings(settings);
    if (documentTimeLimit)
        deadlines.document = *documentTimeLimit;
    return deadlines;
}

// The platform objects one worker owns; built before the worker that
// refers to them.
struct WorkerPlatform {
    // Members are built in declaration order, so `settings` already exists when `automation` and
    // `printers` read it here; a given memory ceiling wins over the setting.
    WorkerPlatform(std::optional<std::chrono::milliseconds> documentTimeLimit, std::optional<long long> memoryCeilingBytes)
        : automation(deadlinesOf(settings, documentTimeLimit), memoryCeilingBytes.value_or(memoryCeilingFromSettings(settings)))
    { }

    // Must stay declared above `automation` and `printers`, whose initializers read it.
    XdgSettingsStore settings;
    StandInAutomation automation;
    FileRegistry registry;
    PrinterList printers{printerLockDeadlineFromSettings(settings)};
};

class OwningWorker final : public ConversionWorker {
public:
    // The base is built first, from references reached through `platform`, which the parameter
    // still holds; only then does `m_platform` take it over. The objects stay at the same heap
    // address through the move, so those references keep pointing at them while the worker owns
    // them.
    OwningWorker(std::unique_ptr<WorkerPlatform> platform, InstanceLimits limits)
        : ConversionWorker(platform->automation, platform->registry, platform->printers, std::move(limits)), m_platform(std::move(platform))
    { }

private:
    std::unique_ptr<WorkerPlatform> m_platform;
};

} // namespace

// The platform objects are made first, on the heap, so the worker can be handed references into
// them.
std::unique_ptr<ConversionWorker> makeStandInWorker(InstanceLimits limits, std::optional<std::chrono::milliseconds> documentTimeLimit,
                                                    std::optional<long long> memoryCeilingBytes)
{
    return std::make_unique<OwningWorker>(std::make_unique<WorkerPlatform>(documentTimeLimit, memoryCeilingBytes), std::move(limits));
}

// A positive count is shifted by 20 bits, that is times 1,048,576: 512 gives 536,870,912 bytes.
// Zero or a negative count reads the ceiling from a fresh settings store.
long long instanceMemoryCeiling(int megabytes)
{
    if (megabytes > 0)
        return static_cast<long long>(megabytes) << 20;
    XdgSettingsStore settings;
    return memoryCeilingFromSettings(settings);
}

} // namespace zentrope
