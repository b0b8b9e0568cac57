// The manifest of a run.
#include "convert/manifest.h"

#include "convert/pdf_page_count.h"
#include "core/utf8.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace zentrope {

namespace {

const char* hexDigits = "0123456789abcdef";

// Encodes by range: one byte below 0x80, two below 0x800, three below 0x10000, and four otherwise.
// Example: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& text, unsigned codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// A reader of one flat JSON object of strings, whole numbers and nulls:
// the records this file writes, and nothing else.
class FlatObjectReader {
public:
    // Holds only a reference to the text, so the text must outlive the reader.
    explicit FlatObjectReader(const std::string& text) : m_text(text) { }

    using Value = std::optional<std::variant<std::string, long long>>; // none: null

    // Accepts one object that fills the whole text. {} is accepted, but trailing text or a
    // trailing comma is refused, and a name given twice keeps its last value. A failure in any
    // member makes the whole read fail.
    std::optional<std::map<std::string, Value>> read()
    {
        std::map<std::string, Value> members;
        if (!take('{'))
            return std::nullopt;
        if (take('}'))
            return atEnd() ? std::optional(members) : std::nullopt;
        do {
            auto name = string();
            if (!name || !take(':'))
                return std::nullopt;
            auto value = this->value();
            if (!value)
                return std::nullopt;
            members[*name] = *value;
        } while (take(','));
        if (!take('}') || !atEnd())
            return std::nullopt;
        return members;
    }

private:
    void skipSpace()
    {
        // strchr also matches the terminating NUL, so the explicit '\0' test keeps a NUL byte in
        // the text from counting as space.
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at]) && m_text[m_at] != '\0')
            ++m_at;
    }
    bool take(char expected)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == expected) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        skipSpace();
        return m_at == m_text.size();
    }
    // Exactly four hex digits are required: from_chars must stop after the fourth, so "12g4", or
    // fewer than four characters left, is refused.
    std::optional<unsigned> hex4()
    {
        if (m_at + 4 > m_text.size())
            return std::nullopt;
        unsigned value = 0;
        auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, value, 16);
        if (error != std::errc() || end != m_text.data() + m_at + 4)
            return std::nullopt;
        m_at += 4;
        return value;
    }
    std::optional<std::string> string()
    {
        if (!take('"'))
            return std::nullopt;
        std::string text;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return text;
            // JSON requires control bytes to be escaped, so a raw one is refused. Every other byte
            // is copied as it is.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            const char escaped = m_text[m_at++];
            // The two strings line up position by position, so the escape letter's index picks its
            // character; for example, n at index 5 gives the newline. The NUL test is there for
            // the same reason as in skipSpace.
            if (const char* simple = std::strchr("\"\\/bfnrt", escaped); simple && escaped != '\0') {
                text += "\"\\/\b\f\n\r\t"[simple - "\"\\/bfnrt"];
            } else if (escaped == 'u') {
                auto unit = hex4();
                if (!unit)
                    return std::nullopt;
                if (*unit >= 0xDC80 && *unit <= 0xDCFF) {
                    text += static_cast<char>(*unit - 0xDC00); // a byte that was not UTF-8
                } else if (*unit >= 0xD800 && *unit <= 0xDBFF) {
                    if (m_text.compare(m_at, 2, "\\u") != 0)
                        return std::nullopt;
                    m_at += 2;
                    auto low = hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF)
                        return std::nullopt;
                    appendUtf8(text, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
                } else if (*unit >= 0xDC00 && *unit <= 0xDFFF) {
                    return std::nullopt;
                } else {
                    appendUtf8(text, *unit);
                }
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    std::optional<Value> value()
    {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            auto text = string();
            return text ? std::optional<Value>(Value(*text)) : std::nullopt;
        }
        // Only the four letters are matched, so in "nullx" the x is left for the next take to
        // refuse.
        if (m_text.compare(m_at, 4, "null") == 0) {
            m_at += 4;
            return Value();
        }
        // Any other value must be a whole number that fits a long long. from_chars refuses a
        // leading + and overflow, true and false fail here, and 1.5 stops at the dot, which the
        // caller's next take then refuses.
        long long number = 0;
        auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(), number);
        if (error != std::errc())
            return std::nullopt;
        m_at = static_cast<std::size_t>(end - m_text.data());
        return Value(number);
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

// Unknown pages or bytes are written as null, which the reader turns back into none.
std::string numberOrNull(const std::optional<long long>& number)
{
    return number ? std::to_string(*number) : "null";
}

} // namespace

std::string jsonString(const std::string& text)
{
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto length = utf8SequenceLength(text, at);
        if (length == 0) {
            json += "\\udc";
            json += hexDigits[byte >> 4];
            json += hexDigits[byte & 15];
            ++at;
        } else if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
            ++at;
        } else if (byte < 0x20) {
            json += "\\u00";
            json += hexDigits[byte >> 4];
            json += hexDigits[byte & 15];
            ++at;
        } else {
            json.append(text, at, length);
            at += length;
        }
    }
    return json + "\"";
}

std::string manifestLine(const ManifestRecord& record)
{
    // Fields are written in one fixed order. reason is left out when empty, and the reader
    // restores it as an empty string, so the two agree.
    std::string line = "{\"input\":" + jsonString(record.input) + ",\"output\":" + jsonString(record.output)
        + ",\"status\":" + jsonString(record.status);
    if (!record.reason.empty())
        line += ",\"reason\":" + jsonString(record.reason);
    line += ",\"pages\":" + numberOrNull(record.pages) + ",\"bytes\":" + numberOrNull(record.bytes)
        + ",\"milliseconds\":" + std::to_string(record.milliseconds) + ",\"shard\":" + jsonString(record.shard) + "}";
    return line;
}

// input and status must be strings. Every other member is optional, and a member of the wrong type
// counts as absent, so "pages":"3" gives no page count. A missing milliseconds becomes 0, and
// members not named here are read and ignored.
std::optional<ManifestRecord> parseManifestLine(const std::string& line)
{
    auto members = FlatObjectReader(line).read();
    if (!members)
        return std::nullopt;
    auto text = [&](const char* name) -> std::optional<std::string> {
        auto found = members->find(name);
        if (found == members->end() || !found->second || !std::holds_alternative<std::string>(*found->second))
            return std::nullopt;
        return std::get<std::string>(*found->second);
    };
    auto number = [&](const char* name) -> std::optional<long long> {
        auto found = members->find(name);
        if (found == members->end() || !found->second || !std::holds_alternative<long long>(*found->second))
            return std::nullopt;
        return std::get<long long>(*found->second);
    };
    ManifestRecord record;
    auto input = text("input");
    auto status = text("status");
    if (!input || !status)
        return std::nullopt;
    record.input = *input;
    record.status = *status;
    record.output = text("output").value_or("");
    record.reason = text("reason").value_or("");
    record.pages = number("pages");
    record.bytes = number("bytes");
    record.milliseconds = number("milliseconds").value_or(0);
    record.shard = text("shard").value_or("");
    return record;
}

// Why a whole record cannot stand for its document; none when it can.
static std::optional<std::string> incompleteness(const ManifestRecord& record)
{
    if (record.status != "converted" && record.status != "failed" && record.status != "skipped")
        return "the record of \"" + record.input + "\" has the status \"" + record.status + "\", none of converted, failed, skipped";
    if (record.output.empty())
        return "the record of \"" + record.input + "\" names no PDF";
    return std::nullopt;
}

ManifestContents readManifest(std::istream& manifest)
{
    ManifestContents contents;
    std::string line;
    // Lines are numbered from 1 for the leftOut entries. A bad line does not end the read: it is
    // listed in leftOut, and the lines after it are still read.
    for (std::size_t number = 1; std::getline(manifest, line); ++number) {
        auto record = parseManifestLine(line);
        if (!record) {
            contents.leftOut.push_back({number, "it is not a whole record"});
        } else if (auto reason = incompleteness(*record)) {
            contents.leftOut.push_back({number, std::move(*reason)});
        } else {
            contents.records.push_back(std::move(*record));
        }
    }
    return contents;
}

Result<ManifestContents> readManifestFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // A manifest that does not exist reads as empty rather than as an error.
        if (errno == ENOENT)
            return ManifestContents{};
        return failure("The manifest \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
    }
    return readManifest(file);
}

static Status writeWhole(int descriptor, const std::string& text, const std::string& path)
{
    // Loops until every byte is written, because write may take only part of the text. EINTR
    // retries, and a write of 0 bytes is reported as ENOSPC so the loop cannot spin.
    for (std::size_t written = 0; written < text.size();) {
        auto count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return failure("The manifest \"" + path + "\" cannot be written: " + std::strerror(count < 0 ? errno : ENOSPC) + ".");
        written += static_cast<std::size_t>(count);
    }
    return {};
}

Result<std::unique_ptr<ManifestWriter>> ManifestWriter::open(const std::string& path, bool append)
{
    if (const std::filesystem::path folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return failure("The manifest's folder \"" + folder.string() + "\" cannot be made: " + error.message() + ".");
    }
    // O_APPEND puts every write at the end of the file; without append, O_TRUNC empties an
    // existing manifest first. O_CLOEXEC closes the descriptor in any program this process execs.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_APPEND | (append ? 0 : O_TRUNC), 0644);
    if (descriptor < 0)
        return failure("The manifest \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    // The writer owns the descriptor from here, so if the newline write below fails, the
    // destructor still closes it.
    std::unique_ptr<ManifestWriter> writer(new ManifestWriter(path, descriptor));
    // If the file does not end in a newline, for example after a record cut short, one is written.
    // The next record then starts its own line, and the cut record stays a separate line that
    // readManifest leaves out. An empty file counts as ending in one.
    const auto size = ::lseek(descriptor, 0, SEEK_END);
    char last = '\n';
    if (size > 0) {
        std::ifstream reader(path, std::ios::binary);
        reader.seekg(size - 1);
        reader.get(last);
    }
    if (last != '\n')
        TRY_STATUS(writeWhole(descriptor, "\n", path));
    return writer;
}

ManifestWriter::~ManifestWriter()
{
    ::close(m_descriptor);
}

Status ManifestWriter::write(const ManifestRecord& record)
{
    // The lock keeps records written from several threads through this writer from mixing. Each
    // record and its newline go out in one writeWhole call.
    std::lock_guard lock(m_mutex);
    return writeWhole(m_descriptor, manifestLine(record) + "\n", m_path);
}

std::vector<ManifestRecord> mergeManifestRecords(const std::vector<std::vector<ManifestRecord>>& manifests)
{
    // Keyed by input, so a later manifest, or a later line of the same one, replaces an earlier
    // record for that document, and the result comes out sorted by input. For example, a.pub
    // recorded converted and then failed gives one failed record.
    std::map<std::string, ManifestRecord> last;
    for (const auto& manifest : manifests)
        for (const auto& record : manifest)
            last.insert_or_assign(record.input, record);
    std::vector<ManifestRecord> merged;
    merged.reserve(last.size());
    for (auto& [input, record] : last)
        merged.push_back(std::move(record));
    return merged;
}

ManifestTotals totalsOf(const std::vector<ManifestRecord>& records)
{
    // documents counts every record. A status outside the three adds to no other total, so the
    // three can sum to less than documents.
    ManifestTotals totals;
    for (const auto& record : records) {
        ++totals.documents;
        if (record.status == "converted")
            ++totals.converted;
        else if (record.status == "failed")
            ++totals.failed;
        else if (record.status == "skipped")
            ++totals.skipped;
    }
    return totals;
}

ManifestRecord manifestRecordOf(const ConversionJob& job, const Status& status, std::chrono::milliseconds took, const std::string& shard)
{
    // A failed job carries its error's description as reason and has no pages or bytes. A
    // converted job takes its size from stat, left as none if stat fails, and its page count from
    // pdfPageCount on the output path.
    ManifestRecord record{job.source,   job.output, status.ok() ? "converted" : "failed", "", std::nullopt, std::nullopt,
                          took.count(), shard};
    if (!status.ok()) {
        record.reason = status.error().description;
        return record;
    }
    struct stat pdf { };
    if (stat(job.output.c_str(), &pdf) == 0)
        record.bytes = pdf.st_size;
    record.pages = pdfPageCount(job.output);
    return record;
}

} // namespace zentrope
