// The session host: see session_host.h.
#include "session/session_host.h"

namespace {
SessionHost* installed = nullptr;
}  // namespace

void install_session_host(SessionHost* host) { installed = host; }

bool session_console_mode() { return installed && installed->console_mode(); }
bool session_kill_requested() { return installed && installed->kill_requested(); }
// Without a host the message is ignored and the code is only negated, so 290 gives -290; the two
// queries above then answer false.
int session_report(int code, const char* message) { return installed ? installed->report(code, message) : -code; }
