// The folder of one request: its uploads and the PDFs made of them, inside
// the service's private folder, removed with all it holds when the request
// has been answered (or its client has gone).
#pragma once

#include "core/result.h"

#include <memory>
#include <string>

namespace zentrope {

class RequestFolder {
public:
    /// Makes a fresh 0700 folder in `parent`.
    static Result<std::unique_ptr<RequestFolder>> create(const std::string& parent);

    ~RequestFolder();
    RequestFolder(const RequestFolder&) = delete;
    RequestFolder& operator=(const RequestFolder&) = delete;

    const std::string& path() const { return m_path; }

    /// The path of a file of the folder; `name` is ours, never a client's.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    explicit RequestFolder(std::string path) : m_path(std::move(path)) { }

    std::string m_path;
};

} // namespace zentrope
