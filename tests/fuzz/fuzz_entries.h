// What each fuzz target feeds its input to: one function per parser of
// ours, shared by the libFuzzer programs and by the test that replays the
// inputs that once crashed them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrope::fuzz {

/// Starts Qt on its offscreen platform, which the WMF player's text needs.
void startQt();

/// Plays the input as a WMF into a small image.
void playMetafile(const std::uint8_t* data, std::size_t size);

/// Decodes the input as a PNG picture.
void decodePngPicture(const std::uint8_t* data, std::size_t size);

/// Reads the input as a Contents stream's page table.
void readPageTable(const std::uint8_t* data, std::size_t size);

/// Checks the input as a whole compound file.
void checkCompoundFile(const std::uint8_t* data, std::size_t size);

/// Opens the input as a file through the stream handed to libmspub and reads
/// it as libmspub would: every stream it lists, by id and by name, read in
/// pieces, sought and told; the withheld property-set streams by their bytes.
void readCompoundFileStream(const std::uint8_t* data, std::size_t size);

} // namespace zentrope::fuzz
