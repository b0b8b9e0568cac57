// The converter's state for one run, private to this host and this run: the
// ProgID table naming the stand-in, the printer list, the printer's job
// settings and their lock, and the running-object table with its sockets.
// Home folders are often shared between the nodes of a cluster, and several
// runs may share one home: state kept there would let one run's job
// settings steer another run's PDFs, and its sockets name processes of
// another host.
#pragma once

#include "core/result.h"

#include <memory>
#include <string>

namespace zentrope {

class PrivateRunState {
public:
    /// Makes a fresh 0700 folder named after `programName` ("zentrope-convert",
    /// "zentrope-serve") in the user's runtime folder (or, where there is
    /// none, the system's temporary folder), registers there the stand-in
    /// the user registered, or else the one beside this program, and the PDF
    /// printer, copies the user's settings, and points this process and
    /// every process it starts at it. Folders of that program left there by
    /// runs of this user that were killed are removed first. Fails when no
    /// stand-in can be found at all.
    static Result<std::unique_ptr<PrivateRunState>> create(const std::string& programName);

    /// Removes the folder; every stand-in of the run must have ended.
    ~PrivateRunState();

    PrivateRunState(const PrivateRunState&) = delete;
    PrivateRunState& operator=(const PrivateRunState&) = delete;

    const std::string& folder() const { return m_folder; }

private:
    explicit PrivateRunState(std::string folder) : m_folder(std::move(folder)) { }

    std::string m_folder;
};

} // namespace zentrope
