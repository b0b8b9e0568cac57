// Test fakes of the shell, the settings store, the registry, the printer
// list, the clock and the random draw. Calls that matter to an order are
// written to a shared call log.
#pragma once

#include "platform/clock.h"
#include "platform/printers.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentrope::fakes {

/// The calls of several fakes in the order they happened.
using CallLog = std::vector<std::string>;

// Fake shell whose paths are plain members a test can change.
class FakeShell final : public Shell {
public:
    std::string applicationPath() override { return application; }
    Result<std::string> desktopFolder() override
    {
        // Setting desktop to none makes this call fail. An empty string set here is passed through
        // unchanged.
        if (!desktop)
            return failure("The desktop folder cannot be found.");
        return *desktop;
    }
    Status open(const std::string& target) override
    {
        // Never fails; every target is recorded in order.
        opened.push_back(target);
        return {};
    }

    std::string application = "/opt/zentrope";
    std::optional<std::string> desktop = std::string("/home/user/Desktop");
    std::vector<std::string> opened;
};

class FakeSettingsStore final : public SettingsStore {
public:
    std::string read(const std::string& key, const std::string& defaultValue) override
    {
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    Status write(const std::string& key, const std::string& text) override
    {
        // With failWrites set, a write changes neither values nor writes.
        if (failWrites)
            return failure("The settings cannot be written.");
        values[key] = text;
        // writes keeps every successful write in order, repeats of a key included, while values
        // keeps only the last text for each key.
        writes.emplace_back(key, text);
        return {};
    }

    std::map<std::string, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
    bool failWrites = false;
};

class FakeRegistry final : public Registry {
public:
    explicit FakeRegistry(CallLog& log) : m_log(log) { }

    // Each call logs, then hands out a new handle counting from 1. keys[subKey] creates an empty
    // entry for a new key, so the key exists even before any value is set.
    Result<KeyHandle> createKey(const std::string& subKey) override
    {
        m_log.push_back("RegCreateKey " + subKey);
        m_open[++m_lastHandle] = subKey;
        keys[subKey];
        return m_lastHandle;
    }
    Status setStringValue(KeyHandle key, const std::string& name, const std::string& data) override
    {
        m_log.push_back("RegSetValue " + name + "=" + data);
        // at() throws for a handle that was never opened or is already closed.
        keys[m_open.at(key)][name] = data;
        return {};
    }
    Status closeKey(KeyHandle key) override
    {
        m_log.push_back("RegCloseKey");
        // Only the handle goes; values written under it stay in keys.
        m_open.erase(key);
        return {};
    }
    Result<std::string> readStringValue(const std::string& subKey, const std::string& name) override
    {
        auto key = keys.find(subKey);
        // This check keeps the at() below from throwing for a missing key or value.
        if (key == keys.end() || !key->second.count(name))
            return failure("missing value");
        return key->second.at(name);
    }

    std::map<std::string, std::map<std::string, std::string>> keys;

private:
    CallLog& m_log;
    std::map<KeyHandle, std::string> m_open;
    KeyHandle m_lastHandle = 0;
};

class FakePrinters final : public Printers {
public:
    explicit FakePrinters(CallLog& log) : m_log(log) { }

    // A set lockFailure makes the call fail before anything is logged.
    Result<std::unique_ptr<PrinterSettingsLock>> lockPrinterSettings() override
    {
        if (lockFailure)
            return zentrope::failure(*lockFailure);
        struct Lock final : PrinterSettingsLock {
            // The lock logs when it is made and again when it is destroyed. The call log therefore
            // shows the unlock wherever the caller releases the returned pointer.
            explicit Lock(CallLog& log) : log(log) { log.push_back("LockPrinterSettings"); }
            ~Lock() override { log.push_back("UnlockPrinterSettings"); }
            CallLog& log;
        };
        return std::unique_ptr<PrinterSettingsLock>(std::make_unique<Lock>(m_log));
    }

    Result<std::vector<std::string>> installedPrinterNames() override
    {
        // A set failure makes the listing fail; otherwise names is returned as set.
        if (failure)
            return zentrope::failure(*failure);
        return names;
    }

    /// A healthy machine has the PDF printer installed.
    std::vector<std::string> names{"Kestrelon PDF Writer"};
    std::optional<std::string> failure;
    /// Set: the settings' lock cannot be had, for this reason.
    std::optional<std::string> lockFailure;

private:
    CallLog& m_log;
};

/// A clock whose time moves only when the program waits or yields.
class FakeClock final : public Clock {
public:
    double secondsSinceMidnight() override { return now; }
    // Each yield advances the clock by secondsPerYield and wraps at midnight (86400 s). For
    // example, 86399.9995 + 0.001 becomes 0.0005.
    void yield() override
    {
        ++yields;
        now += secondsPerYield;
        if (now >= 86400)
            now -= 86400;
        if (onYield)
            onYield();
    }
    void waitForEvents(std::chrono::milliseconds atMost) override
    {
        ++waits;
        // A wait always advances the clock by its full limit: 250 ms adds 0.25 s.
        now += atMost.count() / 1000.0;
        if (now >= 86400)
            now -= 86400;
        if (onYield)
            onYield();
    }

    // 36000 seconds after midnight is 10:00.
    double now = 36000;
    double secondsPerYield = 0.001;
    int yields = 0;
    int waits = 0;
    /// Runs at every yield and wait, standing for the events handled there.
    std::function<void()> onYield;
};

class FakeRandom final : public Random {
public:
    void seed(double value) override { seeds.push_back(value); }
    // Always returns draw; seeds are only recorded.
    double next() override { return draw; }

    double draw = 0.5;
    std::vector<double> seeds;
};

} // namespace zentrope::fakes
