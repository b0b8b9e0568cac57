// Pictures a page was painted without because their data could not be
// decoded. Leaving one out keeps the rest of the document; naming it keeps
// the conversion honest: the printer tells, with the PDF it wrote, which
// pictures it lacks.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace zentrope::render {

/// Notes, for this thread, that the picture in data (of mimeType, as the
/// document declares it) was left out.
void noteLeftOutPicture(const QByteArray& data, const QString& mimeType);

/// What was noted on this thread since the last call, in order, each
/// describing the picture ("a picture of 1,234 bytes (image/jpeg)"); clears
/// them.
std::vector<std::string> takeLeftOutPictures();

} // namespace zentrope::render
