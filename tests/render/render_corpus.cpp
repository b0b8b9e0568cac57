// zentrope-render-corpus IN_DIR OUT_DIR: converts every Publisher document
// below IN_DIR to OUT_DIR/<same relative folder>/<name up to the last dot>.pdf
// with the PDF printer's library, so the results can be scored against
// reference PDFs laid out the same way.
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool isPublisherFile(const QString& path)
{
    // The test ignores case, so ".PUB" and ".Pub" files are converted too.
    return path.endsWith(".pub", Qt::CaseInsensitive);
}

QString outputPathFor(const QDir& inputRoot, const QDir& outputRoot, const QString& documentPath)
{
    const QString relative = inputRoot.relativeFilePath(documentPath);
    // Only the last dot is cut, so "a/b.v2.pub" becomes "a/b.v2.pdf"; every path that gets here
    // ends in ".pub", so a dot is always found.
    const int dot = relative.lastIndexOf('.');
    return outputRoot.filePath(relative.left(dot) + ".pdf");
}

int convertAll(const QString& inputFolder, const QString& outputFolder)
{
    const QDir inputRoot(inputFolder), outputRoot(outputFolder);
    int failures = 0;
    // All files are gathered and sorted first, so documents are converted and printed in the same
    // path order on every run.
    QDirIterator walk(inputFolder, QDir::Files, QDirIterator::Subdirectories);
    QStringList documents;
    while (walk.hasNext())
        documents << walk.next();
    documents.sort();
    for (const QString& document : documents) {
        if (!isPublisherFile(document))
            continue;
        const QString output = outputPathFor(inputRoot, outputRoot, document);
        // The mirrored subfolder is created before writing, since the PDF writer is given only a
        // file path.
        QDir().mkpath(QFileInfo(output).absolutePath());
        QElapsedTimer timer;
        // The time covers both reading and writing the document.
        timer.start();
        auto spooled = zentrope::render::readPublisherDocument(document.toStdString());
        // A document that cannot be read counts as a failure, and no PDF is written for it.
        if (!spooled) {
            std::printf("skipped  %s\n", spooled.error().description.c_str());
            ++failures;
            continue;
        }
        const auto written = zentrope::render::writePdf(spooled.value(), output.toStdString());
        if (!written) {
            std::printf("failed   %s\n", written.error().description.c_str());
            ++failures;
            continue;
        }
        std::printf("%6lld ms %s\n", static_cast<long long>(timer.elapsed()), qPrintable(inputRoot.relativeFilePath(document)));
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zentrope-render-corpus IN_DIR OUT_DIR\n");
        return 2;
    }
    // A platform the caller has set is kept; otherwise the application runs offscreen, without a
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int failures = convertAll(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::printf("%d document(s) not converted\n", failures);
    // The exit status is success whatever the failure count, which shows only in the line printed
    // above.
    return EXIT_SUCCESS;
}
