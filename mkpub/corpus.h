// Benchmark corpora: many documents of mixed content and size spread over a
// tree of folders, the same for the same seed, so that timings compare.
#pragma once

#include "mkpub/document.h"
#include "core/result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentrope::mkpub {

struct CorpusOptions {
    std::size_t count = 1000;
    std::uint64_t seed = 1;
};

/// Where document `index` of a corpus goes, relative to the corpus folder:
/// ten documents to a folder, ten folders to a folder above them
/// ("part-00/group-03/document-0031.pub"); every fiftieth name has spaces
/// and accented letters.
std::string corpusPath(std::size_t index);

/// Document `index` of the corpus made with `seed`: mostly short documents of
/// one or two pages, some of a dozen, a few of fifty or more; text boxes,
/// shapes, lines, polygons, tables and pictures on various page sizes. Text
/// stops at about 28,000 characters, what libmspub reads back with styles;
/// later pages of long documents hold shapes and pictures only.
Document corpusDocument(std::uint64_t seed, std::size_t index);

/// Writes a whole corpus under `folder`, creating folders as needed.
Status writeCorpus(const std::string& folder, const CorpusOptions& options);

} // namespace zentrope::mkpub
