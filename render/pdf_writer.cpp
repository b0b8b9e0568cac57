// Writing a spooled document as a PDF: Qt's PDF writer paints each page at
// its own size into memory, the properties pass adds the document's
// properties, and a QSaveFile lands the bytes at the target path only when
// the whole file has been written.
#include "render/embedded_fonts.h"
#include "render/page_painter.h"
#include "render/pdf_printer.h"
#include "render/pdf_properties.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace zentrope::render {
namespace {

// Fine enough that text metrics and hairlines come out as Publisher's.
constexpr int outputDotsPerInch = 1200;

Error cannotWrite(const std::string& path, const QString& reason)
{
    return failure("\"" + path + "\" cannot be written: " + reason.toStdString());
}

QPageSize pageSizeOf(const SpooledPage& page)
{
    return QPageSize(QSizeF(page.widthInches, page.heightInches), QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

} // namespace

Status writePdf(const SpooledDocument& document, const std::string& pdfPath)
{
    if (!QGuiApplication::instance())
        return cannotWrite(pdfPath, "the PDF printer was started without its graphics environment.");
    if (document.pageCount() == 0)
        return cannotWrite(pdfPath, "the document has no page to print.");
    const QString path = QString::fromStdString(pdfPath);
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return cannotWrite(pdfPath, "the folder " + target.absolutePath() + " does not exist.");
    if (target.isDir())
        return cannotWrite(pdfPath, "a folder of that name exists.");

    // The document's own fonts, for this document alone.
    const DocumentFonts documentFonts(document.embeddedFonts());
    QBuffer painted;
    painted.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&painted);
        writer.setResolution(outputDotsPerInch);
        writer.setCreator(QStringLiteral("Zentrope"));
        writer.setPageLayout(QPageLayout(pageSizeOf(document.page(0)), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return cannotWrite(pdfPath, "the PDF could not be started.");
        for (std::size_t index = 0; index < document.pageCount(); ++index) {
            const SpooledPage& page = document.page(index);
            if (index > 0) {
                writer.setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF()));
                writer.newPage();
            }
            paintPage(painter, page);
        }
        painter.end();
    }
    const QByteArray& paintedBytes = painted.data();
    const auto finished = withDocumentProperties(std::string_view(paintedBytes.constData(), std::size_t(paintedBytes.size())),
                                                 document.properties());
    if (!finished)
        return cannotWrite(pdfPath, QString::fromStdString(finished.error().description) + ".");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(pdfPath, file.errorString() + ".");
    const std::string& bytes = finished.value();
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return cannotWrite(pdfPath, reason + ".");
    }
    if (!file.commit())
        return cannotWrite(pdfPath, file.errorString() + ".");
    return {};
}

} // namespace zentrope::render
