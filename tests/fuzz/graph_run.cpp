// Runs BASIC program files on the road of tests/graph_programs: a graph
// window that exists only as state, the graph each program leaves rendered
// into an offscreen image. The graph side of reentry_fuzz.py, which runs it
// under the sanitizers (console mode refuses GRAPH).
//   tov_graph_run prog.bas [prog.bas ...]
// Every input form is answered with 7 in each field and OK (one press: a
// refused field then cancels the form); message boxes and lists with Cancel.
// Output goes to standard output as it comes. A program that runs for more
// than its time (TOV_GRAPH_RUN_SECONDS, default 10) is killed as the Kill
// button would; its output ends with "User interrupted program".
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/qt/draw/qt_draw_device.h"
#include "frontend/qt/draw/qt_font_engine.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "interpreter/host_api.h"
#include "interpreter/run_state.h"
#include "ports/frontend_port.h"
#include "session/size_settings.h"
#include "tests/support/fake_graph_host.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// Writes output at once (a crash keeps what came before it) and quits a
// program, as Kill would, once its time is up.
class StdoutPort final : public FrontendPort {
 public:
  void print_text(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  void set_control_text(int, std::string_view) override {}
  void enable_control(int, bool) override {}
  void focus_control(int) override {}
  void check_control(int, bool) override {}
  bool pump_messages() override { return std::chrono::steady_clock::now() < deadline_; }
  bool wait_for_event(int) override { return pump_messages(); }
  void run_finished() override {}
  void start(int seconds) { deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds); }

 private:
  std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  StdoutPort port;
  install_frontend_port(&port);
  ScriptedDialogs dialogs;
  dialogs.presses = {{std::vector<std::string>(6, "7"), 0}};
  install_dialog_port(&dialogs);
  size_settings_reset_current();
  if (host_init() != 0) return 2;
  console_mode = 0;
  static QtFontEngine fonts;
  install_graph_font_engine(&fonts);
  const char* limit = std::getenv("TOV_GRAPH_RUN_SECONDS");
  const int seconds = limit != nullptr && std::atoi(limit) > 0 ? std::atoi(limit) : 10;
  for (int i = 1; i < argc; ++i) {
    FakeGraphHost host;
    dialogs.calls.clear();
    port.start(seconds);
    port.print_text("\n[run " + std::string(argv[i]) + "]\n");
    host_run_program_file(argv[i], false);
    if (graph_window_is_open()) {
      QtImageDevice device(721, 961, 96, 96, fonts);
      if (device.ok()) graph_render(device, output_jpeg, 0, 0, 721, 961, 96, 96);
      graph_window_destroy();
    }
  }
  interpreter_reset();
  install_graph_font_engine(nullptr);
  install_dialog_port(nullptr);
  install_frontend_port(nullptr);
  return 0;
}
