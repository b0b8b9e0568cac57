// Serves one Publisher instance to its clients: the channel of the process
// that started it and any client that attached through the running-object
// table. The instance lives until Quit or until its last client is gone.
#pragma once

#include "standin/publisher_instance.h"

#include <string>

namespace zentrope::standin {

/// Greets the starting client on `channel`, then answers requests from every
/// client, each after checking that it runs as this user, until Quit or the
/// last connection closes.
void serveInstance(PublisherInstance& instance, int channel, int listener, const std::string& progId);

} // namespace zentrope::standin
