// What the paths and working-folder code need from whoever runs programs:
// whether it runs in console mode, whether a Kill is pending, and a way to
// report what went wrong. The interpreter installs its own at start-up
// (interpreter/errors.cpp), which turns a report into its errors; without
// one, nothing is reported (the code is only returned), the mode is the
// window's and no Kill is pending.
#pragma once

class SessionHost {
 public:
  virtual ~SessionHost() = default;
  virtual bool console_mode() = 0;
  virtual bool kill_requested() = 0;
  // Reports error code, with message shown in place of the code's own text
  // when it is not null. Returns -code.
  virtual int report(int code, const char* message) = 0;
};

void install_session_host(SessionHost* host);  // nullptr: none

// The installed host's answers (the defaults above without one).
bool session_console_mode();
bool session_kill_requested();
int session_report(int code, const char* message = nullptr);
