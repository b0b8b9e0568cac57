// The export run.
#include "export/export_run.h"

#include "export/document_failure.h"
#include "export/is_installed.h"
#include "export/left_out_pictures_notice.h"
#include "export/missing_fonts.h"
#include "export/output_names.h"
#include "export/publisher1.h"
#include "report/error_report.h"
#include "report/locations.h"
#include "core/paths.h"
#include "platform/file_queries.h"
#include "platform/waiting.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace zentrope {

namespace {

// One document of the run, from its place in the list to its PDF.
class DocumentExport {
public:
    DocumentExport(Platform& platform, GuardedProcedure& procedure, OutputNames& names, std::set<std::string>& missingFaces,
                   std::vector<std::string>& leftOutPictures)
        : m_platform(platform), m_procedure(procedure), m_names(names), m_missingFaces(missingFaces), m_leftOutPictures(leftOutPictures)
    { }

    void run(int position)
    {
        auto& window = m_platform.window;
        auto& list = window.fileList();
        m_procedure.step(112, [&] { return setHourglass(); });
        m_source = list.itemText(position);
        m_procedure.step(116, [&] {
            double percent = static_cast<double>(position) / list.count() * 100;
            window.setProgressValue(static_cast<int>(std::floor(percent)));
            return Status{};
        });
        window.setProgressText("Processing: " + FileNameFromPath(m_source));
        m_platform.clock.yield();

        m_procedure.step(142, [&] { return setHourglass(); });
        auto application = m_procedure.value<ApplicationReference>(144, [&] { return OpenPublisherDocument(m_platform, m_source); });
        if (!application)
            return; // reported; nothing of this document can be printed
        // The folder is read anew for each document: a new choice during the
        // run applies to the documents that follow.
        m_output = m_names.claim(withTrailingSeparator(window.outputFolderText()) + OutputFileName(FileNameFromPath(m_source)));
        m_procedure.step(146, [&] { return setHourglass(); });
        bool printed = PrintPDFByAppAndFilename(m_platform, *application, m_output);
        m_procedure.step(150, [&] { return setHourglass(); });
        if (printed && waitForPdf(**application))
            WaitSeconds(m_platform.clock, 1);
        m_procedure.step(158, [&] { return (*application)->quit(); });
    }

private:
    Status setHourglass()
    {
        m_platform.window.setPointer(MousePointer::Hourglass);
        return {};
    }

    // Waits for the printer's word on this document's job, handling the
    // window's events meanwhile. True when the PDF was written.
    bool waitForPdf(PublisherApplication& application)
    {
        for (;;) {
            auto outcome = application.waitForPrintOutcome(std::chrono::milliseconds(0));
            if (!outcome.ok()) {
                m_procedure.report(152, failure(documentFailure(m_source, outcome.error().description)));
                return false;
            }
            if (outcome.value()) {
                m_missingFaces.insert(outcome.value()->missingFaces.begin(), outcome.value()->missingFaces.end());
                if (outcome.value()->written) {
                    if (auto notice = leftOutPicturesNotice(m_source, outcome.value()->leftOutPictures); !notice.empty())
                        m_leftOutPictures.push_back(std::move(notice));
                    return true;
                }
                m_procedure.report(152, failure(documentFailure(m_source, outcome.value()->reason)));
                return false;
            }
            m_platform.clock.waitForEvents(std::chrono::milliseconds(20));
        }
    }

    Platform& m_platform;
    GuardedProcedure& m_procedure;
    OutputNames& m_names;
    std::set<std::string>& m_missingFaces; // of the whole run, told once at its end
    std::vector<std::string>& m_leftOutPictures; // a notice for each document, told at the run's end
    std::string m_source;
    std::string m_output;
};

} // namespace

void PushButton2_Click(Platform& platform, ExportState& state)
{
    if (state.ExportRunning)
        return;
    state.ExportRunning = true;

    GuardedProcedure procedure(platform.dialogs, location::PushButton2_Click);
    auto& window = platform.window;
    auto& list = window.fileList();
    auto tell = [&](const char* text) { platform.dialogs.messageBox(text, MessageButtons::Ok, MessageIcon::None); };

    if (list.count() <= 0) {
        tell("No files added.");
    } else if (!FolderExists(platform.files, window.outputFolderText())) {
        tell("Folder does not exist. Please select another folder.");
    } else if (!procedure.test(108, [&] { return Result<bool>(WarnIfPublisherOpen(platform)); })) {
        // What printers that died in an earlier run left in the folder.
        platform.files.removeLeftTemporaries(window.outputFolderText());
        const int count = list.count();
        OutputNames names;
        std::set<std::string> missingFaces;
        std::vector<std::string> leftOutPictures;
        // The list may shrink while the run yields; the run then ends at the
        // list's new end.
        for (int position = 1; position <= count && position <= list.count(); ++position)
            DocumentExport(platform, procedure, names, missingFaces, leftOutPictures).run(position);
        window.setPointer(MousePointer::Default);
        window.setProgressValue(0);
        window.setProgressText("Progress Bar");
        // Told before "Done.", which closes the run.
        if (const std::string notice = missingFontsNotice(missingFaces); !notice.empty())
            tell(notice.c_str());
        if (!leftOutPictures.empty()) {
            std::string notices;
            for (const std::string& notice : leftOutPictures)
                notices += (notices.empty() ? "" : "\n") + notice;
            tell(notices.c_str());
        }
        tell("Done.");
    }
    state.ExportRunning = false;
}

} // namespace zentrope
