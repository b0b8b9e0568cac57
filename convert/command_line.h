// Reading a program's command line against a table of options, each with its
// short and long spelling and what its value does to the program's options
// struct. Options take their value attached or apart: -j1, -j 1, --jobs=1,
// --jobs 1; "--" ends the options.
#pragma once

#include "core/result.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrope {

template <typename Options> struct OptionRule {
    const char* shortName; ///< "-o", or nullptr
    const char* longName;  ///< "--output", or nullptr
    bool takesValue;
    std::function<Status(Options&, const std::string& spelled, const std::string& value)> apply;
};

/// The number `text` spells when it is a whole number of at least `least`.
Result<int> wholeNumber(const std::string& option, const std::string& text, int least);

/// A whole number of at least `least` with an optional suffix K, M or G
/// (binary multiples), for sizes in bytes.
Result<long long> byteCount(const std::string& option, const std::string& text, long long least);

namespace detail {

template <typename Options> struct SpelledOption {
    const OptionRule<Options>* rule = nullptr;
    std::string spelled;
    std::optional<std::string> attached;
};

// The rule an argument spells and the value attached to it, if any:
// "-j4" and "--jobs=4" carry their value, "-j" and "--jobs" take the next.
template <typename Options>
std::optional<SpelledOption<Options>> findRule(const std::vector<OptionRule<Options>>& rules, const std::string& argument)
{
    for (const auto& rule : rules) {
        if (rule.longName && argument.starts_with("--")) {
            const std::string name = rule.longName;
            if (argument == name)
                return SpelledOption<Options>{&rule, name, std::nullopt};
            if (argument.starts_with(name + "="))
                return SpelledOption<Options>{&rule, name, argument.substr(name.size() + 1)};
        } else if (rule.shortName && !argument.starts_with("--")) {
            const std::string name = rule.shortName;
            if (argument == name)
                return SpelledOption<Options>{&rule, name, std::nullopt};
            if (rule.takesValue && argument.starts_with(name))
                return SpelledOption<Options>{&rule, name, argument.substr(name.size())};
        }
    }
    return std::nullopt;
}

} // namespace detail

/// Applies each option of `arguments` to `options`; every other argument
/// (and each after "--", and "-" itself) goes to `operand` in order.
template <typename Options>
Status applyArguments(const std::vector<OptionRule<Options>>& rules, const std::vector<std::string>& arguments, Options& options,
                      const std::function<void(const std::string&)>& operand)
{
    bool onlyOperands = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (onlyOperands || argument.empty() || argument[0] != '-' || argument == "-") {
            operand(argument);
            continue;
        }
        if (argument == "--") {
            onlyOperands = true;
            continue;
        }
        auto option = detail::findRule(rules, argument);
        if (!option)
            return failure("Unknown option \"" + argument + "\".");
        std::string value;
        if (option->rule->takesValue) {
            if (option->attached) {
                value = *option->attached;
            } else {
                if (i + 1 >= arguments.size())
                    return failure("The option " + option->spelled + " needs a value.");
                value = arguments[++i];
            }
        } else if (option->attached) {
            return failure("The option " + option->spelled + " takes no value.");
        }
        TRY_STATUS(option->rule->apply(options, option->spelled, value));
    }
    return {};
}

} // namespace zentrope
