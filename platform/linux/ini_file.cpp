// The per-user section file.
#include "platform/linux/ini_file.h"

#include "platform/linux/file_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope {

namespace {

// Control characters, DEL, the escape character and the brackets and equals
// sign that frame a line are written as \xHH; every other byte as itself.
bool needsEscape(unsigned char byte)
{
    // Both brackets are escaped, so a section name can never end its header line early. The equals
    // sign is escaped too, so the first '=' on a line always splits name from value. Newlines
    // become \x0A, so a value never breaks into a second line.
    return byte < 0x20 || byte == 0x7F || byte == '\\' || byte == '=' || byte == '[' || byte == ']';
}

// Each escaped byte becomes four characters, its two hex digits taken from the high and low
// nibble. For example, "a=b" becomes "a\x3Db".
std::string escape(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string result;
    for (unsigned char byte : text) {
        if (needsEscape(byte)) {
            result += "\\x";
            result += hex[byte >> 4];
            result += hex[byte & 15];
        } else {
            result += static_cast<char>(byte);
        }
    }
    return result;
}

// Reverses escape, and gives none for any text escape could not have written: a backslash not
// followed by 'x' and two hex digits, or the value \x00. This is why NUL cannot round-trip.
std::optional<std::string> unescape(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // The escape needs three more characters after the backslash. A trailing "\x4", where i +
        // 3 reaches the size, is rejected rather than read past the end.
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return std::nullopt;
        char digits[3] = {text[i + 2], text[i + 3], 0};
        char* end = nullptr;
        long value = std::strtol(digits, &end, 16);
        if (end != digits + 2 || value == 0)
            return std::nullopt;
        result += static_cast<char>(value);
        i += 3;
    }
    return result;
}

// Keeps whatever lines could be read. A header whose name does not unescape sets current to null,
// so its values are dropped until the next good header. Repeated sections merge, and a later value
// for the same name wins.
IniSections parse(const std::string& contents)
{
    IniSections sections;
    std::istringstream lines(contents);
    std::string line;
    std::map<std::string, std::string>* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto name = unescape(line.substr(1, line.size() - 2));
            current = name ? &sections[*name] : nullptr;
            continue;
        }
        auto equals = line.find('=');
        if (!current || equals == std::string::npos)
            continue; // damaged line: skipped, the rest still counts
        auto name = unescape(line.substr(0, equals));
        auto value = unescape(line.substr(equals + 1));
        if (name && value)
            (*current)[*name] = *value;
    }
    return sections;
}

// Sections and names come out in the maps' sorted order, so the same contents always format to the
// same text.
std::string format(const IniSections& sections)
{
    std::string text;
    for (const auto& [section, values] : sections) {
        text += "[" + escape(section) + "]\n";
        for (const auto& [name, value] : values)
            text += escape(name) + "=" + escape(value) + "\n";
    }
    return text;
}

// A file that cannot be opened gives an empty string, so read returns no sections rather than
// failing.
std::string readWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

// "/a/b" gives "/a", "/a" gives "/", and "file" gives ".". The root case keeps the slash so that
// the folder is never empty.
std::string parentFolder(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Creates missing ancestors first, and the recursion stops at the first folder that exists. EEXIST
// is accepted because another process may create the same folder between the stat and the mkdir.
Status makeFolders(const std::string& folder)
{
    if (folder.empty())
        return {};
    struct stat info { };
    if (stat(folder.c_str(), &info) == 0)
        return {};
    TRY_STATUS(makeFolders(parentFolder(folder)));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return failure("The folder \"" + folder + "\" cannot be created: " + std::strerror(errno) + ".");
    return {};
}

Status writeAtomically(const std::string& path, const std::string& contents, IniFile::Durability durability)
{
    const bool flush = durability == IniFile::Durability::SurvivesCrash;
    // The temporary file sits in the same folder as the target, so the rename stays within one
    // file system. update holds the writer lock around this, so the fixed ".new" name is not
    // shared by two writers at once.
    const auto temporary = path + ".new";
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return failure("\"" + path + "\" cannot be written: " + std::strerror(errno) + ".");
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        auto written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            auto reason = std::string(std::strerror(errno));
            ::close(descriptor);
            ::unlink(temporary.c_str());
            return failure("\"" + path + "\" cannot be written: " + reason + ".");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The descriptor is closed whether or not the flush succeeds.
    const bool flushed = !flush || ::fsync(descriptor) == 0;
    // close may overwrite errno, so the fsync error is kept and restored in order to report the
    // first cause.
    const int flushError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!flushed)
        errno = flushError;
    if (!flushed || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        auto reason = std::string(std::strerror(errno));
        ::unlink(temporary.c_str());
        return failure("\"" + path + "\" cannot be written: " + reason + ".");
    }
    if (!flush)
        return {};
    // The rename itself must reach the disk before the change counts as made.
    int folder = ::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

// A change reads, changes and writes the file in a few milliseconds; a
// writer that holds its lock this long has stopped.
constexpr std::chrono::seconds writerLockDeadline{10};

} // namespace

IniFile::IniFile(std::string path, Durability durability) : m_path(std::move(path)), m_durability(durability)
{ }

IniSections IniFile::read() const
{
    return parse(readWholeFile(m_path));
}

// Rereads and parses the whole file on every call, so a value another process has just renamed
// into place is seen at once.
std::optional<std::string> IniFile::value(const std::string& section, const std::string& name) const
{
    auto sections = read();
    auto found = sections.find(section);
    if (found == sections.end())
        return std::nullopt;
    auto value = found->second.find(name);
    if (value == found->second.end())
        return std::nullopt;
    return value->second;
}

template <typename Change> Status IniFile::update(Change change)
{
    // The folder must exist before the lock file can be created in it.
    TRY_STATUS(makeFolders(parentFolder(m_path)));
    // The lock is held from the read through the rename, so two processes changing different
    // values cannot each write back a copy missing the other's change. It is released when lock
    // goes out of scope at return.
    const auto lock = TRY(ExclusiveFileLock::take(m_path + ".lock", writerLockDeadline, "The lock"));
    auto sections = read();
    const auto before = sections;
    change(sections);
    // Each write is flushed to the disk twice; a change that changes nothing
    // (a section already there, a value already set) costs no write.
    if (sections == before)
        return {};
    return writeAtomically(m_path, format(sections), m_durability);
}

Status IniFile::setValue(const std::string& section, const std::string& name, const std::string& text)
{
    return update([&](IniSections& sections) { sections[section][name] = text; });
}

Status IniFile::addSection(const std::string& section)
{
    // Indexing inserts an empty section only when it is missing, so an existing section leaves the
    // contents equal and nothing is written.
    return update([&](IniSections& sections) { sections[section]; });
}

Status IniFile::removeValue(const std::string& section, const std::string& name)
{
    return update([&](IniSections& sections) {
        if (auto found = sections.find(section); found != sections.end())
            found->second.erase(name);
    });
}

std::string userConfigurationFolder()
{
    // A relative $XDG_CONFIG_HOME is ignored. Without HOME, the result is "/.config".
    if (const char* configured = std::getenv("XDG_CONFIG_HOME"); configured && configured[0] == '/')
        return configured;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

} // namespace zentrope
