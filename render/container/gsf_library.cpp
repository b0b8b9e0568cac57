// libgsf's initialisation and the handler that drops its log messages.
#include "render/container/gsf_library.h"

#include <gsf/gsf-utils.h>

#include <mutex>

namespace zentrope::render {
namespace {

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{ }

} // namespace

void initialiseGsfOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        const auto levels
            = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        // Some of libgsf's property-set warnings carry no domain of their own.
        for (const char* domain : {static_cast<const char*>(nullptr), "libgsf", "libgsf:msole", "GLib-GObject"})
            g_log_set_handler(domain, levels, dropMessage, nullptr);
    });
}

} // namespace zentrope::render
