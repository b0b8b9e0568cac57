// Small documents for end-to-end tests.
#include "tests/support/word_documents.h"

#include "tests/support/corpus.h"
#include "tests/support/stand_in_support.h"

#include "core/data_ceiling.h"
#include "mkpub/font_renaming.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace zentrope::test_support {

std::string writeWordDocument(const std::string& path, const std::string& word, mkpub::Fault fault)
{
    using namespace mkpub;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 6, 1}, {makeParagraph(Run{word, "Arial", 24})}}}});
    // WriteOptions carries the requested fault; a failed write fails the test, but the path is
    // still returned.
    const Status written = writeDocument(document, path, WriteOptions{fault});
    EXPECT_TRUE(written.ok()) << written.error().description;
    return path;
}

namespace {

void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    // Most significant byte first: 259 gives 00 00 01 03.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size)
{
    // Bitwise reflected CRC-32 as PNG chunks use it, starting from all ones and inverted at the
    // end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t at = 0; at < size; ++at) {
        crc ^= bytes[at];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and data but not the length, so its start is noted after the length
    // is written.
    const auto typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32Of(png.data() + typeAt, png.size() - typeAt));
}

// Writes bits as deflate does: the first bit in the lowest bit of a byte.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) { }

    // Writes count bits of value lowest first, as deflate sends its header fields.
    void bits(std::uint32_t value, int count)
    {
        for (int bit = 0; bit < count; ++bit)
            one((value >> bit) & 1);
    }
    // Huffman codes go highest bit first.
    void code(std::uint32_t value, int length)
    {
        for (int bit = length - 1; bit >= 0; --bit)
            one((value >> bit) & 1);
    }
    void flush()
    {
        // Only a started byte is pushed, so a stream ending on a byte boundary gets no extra zero
        // byte.
        if (m_filled > 0)
            m_bytes.push_back(m_partial);
        m_partial = 0;
        m_filled = 0;
    }

private:
    void one(std::uint32_t bit)
    {
        // The next bit fills the lowest free position; after eight bits the byte is pushed and a
        // new one begins.
        m_partial = static_cast<std::uint8_t>(m_partial | bit << m_filled);
        if (++m_filled == 8)
            flush();
    }

    std::vector<std::uint8_t>& m_bytes;
    std::uint8_t m_partial = 0;
    int m_filled = 0;
};

// A zlib stream of `count` zero bytes in one block of the fixed codes: a
// literal zero, then matches of 258 bytes at distance 1, then literals.
std::vector<std::uint8_t> zlibOfZeros(std::uint64_t count)
{
    // The two-byte zlib header, followed by a single deflate block.
    std::vector<std::uint8_t> stream{0x78, 0x01};
    BitWriter writer(stream);
    writer.bits(1, 1); // the last block
    writer.bits(1, 2); // of the fixed codes
    constexpr std::uint32_t literalZero = 0x30, longestLength = 0xC5, distanceOne = 0, endOfBlock = 0;
    writer.code(literalZero, 8);
    // The first zero goes out as a literal so that the matches at distance one have a byte to
    // copy; count must therefore be at least one.
    std::uint64_t left = count - 1;
    // Each match copies 258 bytes, the longest deflate allows; count 600 gives one literal, two
    // matches (516 bytes) and 83 literals.
    for (; left >= 258; left -= 258) {
        writer.code(longestLength, 8);
        writer.code(distanceOne, 5);
    }
    for (; left > 0; --left)
        writer.code(literalZero, 8);
    // End of block is the 7-bit code of all zeros.
    writer.code(endOfBlock, 7);
    writer.flush();
    // For zeros the Adler-32 sums are a = 1 and b = count modulo 65521, packed with b high and a
    // low.
    appendBigEndian(stream, static_cast<std::uint32_t>((count % 65521) << 16 | 1)); // Adler-32 of zeros
    return stream;
}

std::vector<std::uint8_t> pngBomb()
{
    // An 8192 by 8192 image whose rows are each one filter byte and 32768 pixel bytes: 268,443,648
    // bytes once decompressed.
    constexpr std::uint32_t side = 8192;
    std::vector<std::uint8_t> header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, red green blue alpha
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(png, "IHDR", header);
    // That count is sent as one literal, 1,040,479 matches of 13 bits and 65 literals, about 1.7
    // MB compressed.
    appendChunk(png, "IDAT", zlibOfZeros(std::uint64_t(side) * (side * 4 + 1)));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

std::string writePictureBombDocument(const std::string& path, const std::string& word)
{
    using namespace mkpub;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Document document;
    document.pages.push_back(
        Page{{TextBox{{1, 1, 6, 1}, {makeParagraph(Run{word, "Arial", 24})}}, Picture{{1, 3, 2, 2}, PictureFormat::Png, pngBomb()}}});
    // Written without WriteOptions, unlike writeWordDocument.
    const Status written = writeDocument(document, path);
    EXPECT_TRUE(written.ok()) << written.error().description;
    return path;
}

bool memoryCeilingsAreSet()
{
    return dataCeilingsHold;
}

std::vector<std::uint8_t> renamedFreeFont()
{
    // The whole file is read as bytes; a file that cannot be opened gives an empty vector.
    std::ifstream file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", std::ios::binary);
    const std::vector<std::uint8_t> font{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Renamed to embeddedFontFamily, the family that writeEmbeddedFontDocument's text run and font
    // entry both use.
    return mkpub::renamedFont(font, embeddedFontFamily, embeddedFontPostScriptName);
}

std::string writeEmbeddedFontDocument(const std::string& path, const std::string& word, const std::vector<std::uint8_t>& eot)
{
    using namespace mkpub;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 6, 1}, {makeParagraph(Run{word, embeddedFontFamily, 24})}}}});
    // The eot bytes are stored under the same family the run names.
    document.embeddedFonts.push_back({embeddedFontFamily, eot});
    const Status written = writeDocument(document, path);
    EXPECT_TRUE(written.ok()) << written.error().description;
    return path;
}

std::string soundDocumentPath(SoundDocument source, const std::string& folder)
{
    // The corpus case ignores folder; only the written case puts sound.pub there.
    if (source == SoundDocument::Corpus)
        return corpusDocument("12.0/fonts.pub");
    return writeWordDocument(folder + "/sound.pub", "Sound");
}

std::string instantiationNameOf(SoundDocument source)
{
    // Also the suffix that gtest appends to each parameterised test's name.
    return source == SoundDocument::Corpus ? "OnCorpus" : "Written";
}

std::string writeTruncatedCopy(const std::string& source, const std::string& path)
{
    std::ifstream input(source, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(contents.empty()) << source << " cannot be read";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Keeps the first half, rounding down: 10001 bytes give 5000.
    std::ofstream(path, std::ios::binary) << contents.substr(0, contents.size() / 2);
    return path;
}

std::string textOfPdf(const std::string& pdf)
{
    // Standard error is kept apart so that warnings never mix into the text; any failure yields an
    // empty string.
    const auto run = runProgram({"pdftotext", pdf, "-"}, ErrorOutput::Apart);
    return run.exitStatus == 0 ? run.output : std::string();
}

std::vector<std::string> fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so comparisons do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zentrope::test_support
