// The libgsf calls behind writeCompoundFile. Storages are created on first
// use and kept open until every stream is written, because libgsf writes a
// storage's directory when it is closed.
#include "mkpub/compound_file.h"

#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace zentrope::mkpub {

namespace {

// libgsf needs gsf_init before any of its objects are made; std::call_once runs it a single time
// even when several threads call writeCompoundFile together.
void initialiseGsfOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Takes ownership of the GError: it copies the message and then frees the error. A null error
// yields "unknown error".
std::string errorText(GError* error)
{
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

// Opens each storage once and closes them innermost first.
class Storages {
public:
    explicit Storages(GsfOutfile* root) : m_root(root) { }
    Storages(const Storages&) = delete;
    Storages& operator=(const Storages&) = delete;

    ~Storages() { closeAll(); }

    // Resolves a '/'-separated folder path by recursing on the part before the last slash, so
    // every missing ancestor is created first. For example, "Quill/QuillSub" first resolves
    // "Quill" as a child of the root, then creates "QuillSub" under it. The empty path is the root
    // itself, which this class never closes.
    GsfOutfile* storageFor(const std::string& folder)
    {
        if (folder.empty())
            return m_root;
        auto found = m_open.find(folder);
        if (found != m_open.end())
            return found->second;
        const auto slash = folder.rfind('/');
        GsfOutfile* parent = storageFor(slash == std::string::npos ? std::string() : folder.substr(0, slash));
        const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
        // TRUE asks libgsf for a storage (a directory) rather than a stream.
        auto* storage = GSF_OUTFILE(gsf_outfile_new_child(parent, name.c_str(), TRUE));
        m_open[folder] = storage;
        // Creation order always puts a parent before its children, so closeAll's reverse walk
        // closes children first.
        m_order.push_back(folder);
        return storage;
    }

    // Forgets every storage after closing and releasing it, so a second call does nothing.
    void closeAll()
    {
        for (auto folder = m_order.rbegin(); folder != m_order.rend(); ++folder) {
            GsfOutfile* storage = m_open[*folder];
            gsf_output_close(GSF_OUTPUT(storage));
            g_object_unref(storage);
        }
        m_order.clear();
        m_open.clear();
    }

private:
    GsfOutfile* m_root;
    std::map<std::string, GsfOutfile*> m_open;
    std::vector<std::string> m_order;
};

Status writeStreams(const std::vector<StreamData>& streams, const std::string& path)
{
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
    if (!sink)
        return failure("Cannot create \"" + path + "\": " + errorText(error));
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    bool written = true;
    {
        Storages storages(root);
        for (const StreamData& stream : streams) {
            const auto slash = stream.path.rfind('/');
            GsfOutfile* storage = storages.storageFor(slash == std::string::npos ? std::string() : stream.path.substr(0, slash));
            const std::string name = slash == std::string::npos ? stream.path : stream.path.substr(slash + 1);
            GsfOutput* child = gsf_outfile_new_child(storage, name.c_str(), FALSE);
            // After one write fails, later writes are skipped, but every child is still closed and
            // released.
            written = written && gsf_output_write(child, stream.bytes.size(), stream.bytes.data());
            // The close comes first in the expression so it still runs after a failed write.
            written = gsf_output_close(child) && written;
            g_object_unref(child);
        }
    }
    // Closing the root also closes the file it writes to.
    written = gsf_output_close(GSF_OUTPUT(root)) && written;
    g_object_unref(root);
    g_object_unref(sink);
    if (!written)
        return failure("Cannot write \"" + path + "\": the disk may be full.");
    return {};
}

} // namespace

Status writeCompoundFile(const std::vector<StreamData>& streams, const std::string& path, std::optional<std::uintmax_t> keepBytes)
{
    initialiseGsfOnce();
    namespace fs = std::filesystem;
    const fs::path target(path);
    // For example, "/out/a.pub" becomes "/out/.a.pub.partial-<pid>" in the same folder, so the
    // rename below stays within one file system.
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".partial-" + std::to_string(getpid()));
    Status status = writeStreams(streams, temporary.string());
    std::error_code error;
    if (status && keepBytes) {
        // std::min leaves the file whole when keepBytes is larger than it.
        fs::resize_file(temporary, std::min(*keepBytes, fs::file_size(temporary, error)), error);
        if (error)
            status = failure("Cannot shorten \"" + temporary.string() + "\": " + error.message());
    }
    if (status) {
        fs::rename(temporary, target, error);
        if (error)
            status = failure("Cannot save \"" + path + "\": " + error.message());
    }
    // Every failure, whether in writing, shortening or renaming, removes the temporary file. An
    // error from the removal itself is ignored.
    if (!status)
        fs::remove(temporary, error);
    return status;
}

} // namespace zentrope::mkpub
