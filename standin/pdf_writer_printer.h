// The PDF printer "Kestrelon PDF Writer": takes a print job, fixes its target
// from the registry values OutputFile and BypassSaveAs at the moment the job
// is spooled, and writes the publication as a PDF to exactly that path.
#pragma once

#include "platform/automation.h"
#include "render/model/spooled_document.h"
#include "platform/printers.h"
#include "platform/registry.h"

#include <string>
#include <variant>

namespace zentrope::standin {

/// A job whose target is fixed: later registry values cannot redirect it.
struct SpooledJob {
    std::string target;
};

/// Spools a job to `printerName`: the job fails, with the reason, when that
/// printer is not installed, is not the PDF printer, or its registry values
/// give no full target path without asking for a file name.
std::variant<SpooledJob, PrintOutcome> spoolJob(const std::string& printerName, Printers& printers, Registry& registry);

/// Writes the document to the job's target, atomically; the printer's word
/// on the job.
PrintOutcome printJob(const render::SpooledDocument& document, const SpooledJob& job);

} // namespace zentrope::standin
