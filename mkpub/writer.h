// Writing a Document as a Publisher file in the 2003-and-later layout, and
// writing deliberately damaged files for the tests of readers.
#pragma once

#include "mkpub/document.h"
#include "core/result.h"

#include <string>

namespace zentrope::mkpub {

/// A deliberate fault in the written file.
enum class Fault {
    None,
    TruncatedFile,     ///< the file cut to half its length
    TruncatedContents, ///< the Contents stream cut to half its length
    MissingContents,   ///< no Contents stream
    MissingDrawing,    ///< no Escher/EscherStm stream
    MissingText,       ///< no Quill/QuillSub/CONTENTS stream
    BadSignature,      ///< Contents does not begin with the layout's mark
    NoPageList,        ///< Contents lists no page and holds no page chunk
    DamagedProperties, ///< the SummaryInformation set cut after its header
};

struct WriteOptions {
    Fault fault = Fault::None;
    /// Whether text may end past the first 64 KiB of the Quill stream. Its
    /// run and paragraph ends are 32 bits, as Publisher writes them, but
    /// libmspub keeps them in 16 bits and reads such a story short (the
    /// renderer then reads it from the stream itself); without this, such a
    /// document is refused.
    bool longText = false;
};

/// Checks that the document can be written: pages, a positive page size,
/// tables with rows of equal length, polygons of three or more points,
/// pictures with data.
Status checkDocument(const Document& document);

/// Writes `document` to `path` (through a temporary file and a rename, so a
/// file under that name is always complete). The folder must exist. Fails
/// without writing when the text is longer than libmspub can read back with
/// its styles (about 32,000 characters in all), unless options allow long
/// text.
Status writeDocument(const Document& document, const std::string& path, const WriteOptions& options = {});

} // namespace zentrope::mkpub
