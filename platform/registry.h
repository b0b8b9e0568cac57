// The per-user registry: hierarchical keys under the current user's root,
// holding named text values. The PDF printer reads its job settings here.
#pragma once

#include "core/result.h"

#include <string>

namespace zentrope {

class Registry {
public:
    using KeyHandle = int;

    virtual ~Registry() = default;

    /// Opens the key under the current user's root, creating it (and its
    /// parents) when missing.
    virtual Result<KeyHandle> createKey(const std::string& subKey) = 0;

    /// Stores a text value (REG_SZ) under an open key; visible to other
    /// processes as soon as the call returns.
    virtual Status setStringValue(KeyHandle key, const std::string& valueName, const std::string& data) = 0;

    virtual Status closeKey(KeyHandle key) = 0;

    /// Reads a text value; fails when the key or value is missing.
    virtual Result<std::string> readStringValue(const std::string& subKey, const std::string& valueName) = 0;
};

} // namespace zentrope
