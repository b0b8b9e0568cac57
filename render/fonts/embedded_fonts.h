// Fonts a document carries inside it. Publisher saves them as Embedded
// OpenType (EOT): the TrueType font behind a header, its bytes optionally
// XOR-obscured, optionally MicroType Express compressed.
// While a document is painted its fonts are the process's own, for its runs
// that name them; they are removed when it is done, because one process
// paints many documents and Qt's application fonts are process-wide.
#pragma once

#include "render/model/spooled_document.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zentrope::render {

/// The TrueType or OpenType font inside an EOT file, de-obscured and
/// decompressed. Fails, naming the reason, for a file that is not an EOT,
/// is cut short, whose compressed data is damaged, or that holds no
/// TrueType or OpenType font.
Result<QByteArray> fontInsideEmbeddedOpenType(const QByteArray& eot);

/// The document's embedded fonts, loaded for as long as this object lives.
/// A font that cannot be read is skipped: runs that name it get the face
/// the substitution table (or fontconfig) gives them.
class DocumentFonts {
public:
    explicit DocumentFonts(const std::vector<EmbeddedFont>& fonts);
    ~DocumentFonts();
    DocumentFonts(const DocumentFonts&) = delete;
    DocumentFonts& operator=(const DocumentFonts&) = delete;

private:
    std::vector<int> m_loadedIds;
};

/// The family of the embedded font a run naming fontName is set in, while
/// the document that embeds it is painted.
std::optional<QString> embeddedFamilyFor(const QString& fontName);

} // namespace zentrope::render
