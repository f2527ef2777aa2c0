// Child processes started with posix_spawnp and an argument array (never a
// shell string), the document opener, the sound player child and the bell.
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"

extern char** environ;

namespace {

std::vector<pid_t> running_children;  // started and not yet reaped
// Children whose end someone waits to hear of (process_watch), with the
// status they ended with once reaped.
struct watched_child {
  pid_t pid;
  bool ended;
  int status;
};
std::vector<watched_child> watched_children;

// The exit code, or 128 + the signal's number for a child a signal ended.
int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

void note_child_ended(pid_t pid, int status, bool known) {
  for (watched_child& w : watched_children) {
    if (w.pid != pid) continue;
    w.ended = true;
    w.status = known ? exit_code_of(status) : 0;
  }
}
std::string last_error_text;
pid_t sound_player_pid = 0;           // 0: no player child
std::string sound_player_program;     // empty: look one up

// Starts the child; stdin/stdout/stderr go to /dev/null so a child never
// writes into the interpreter's output. Returns the pid or -1.
pid_t spawn_child(const std::vector<std::string>& args, const std::string& folder) {
  if (args.empty() || args[0].empty()) {
    last_error_text = "No program named";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    last_error_text = "Cannot prepare the child process";
    return -1;
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The interpreter ignores SIGPIPE and SIGXFSZ so that a closed pipe or a
  // file-size limit becomes a failed write; a program it starts gets their
  // defaults back, as a shell would start it (a pipeline's writer ends when
  // its reader has gone).
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    last_error_text = "Cannot prepare the child process";
    return -1;
  }
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    last_error_text = std::strerror(rc);
    return -1;
  }
  last_error_text.clear();
  return pid;
}

}  // namespace

int process_reap_children() {
  int reaped = 0;
  for (std::size_t i = 0; i < running_children.size();) {
    int status = 0;
    pid_t r = waitpid(running_children[i], &status, WNOHANG);
    if (r == running_children[i] || (r < 0 && errno == ECHILD)) {
      if (running_children[i] == sound_player_pid) sound_player_pid = 0;
      // Collected elsewhere (ECHILD): its status is not known.
      note_child_ended(running_children[i], status, r == running_children[i]);
      running_children.erase(running_children.begin() + static_cast<std::ptrdiff_t>(i));
      ++reaped;
    } else {
      ++i;
    }
  }
  return reaped;
}

int process_spawn(const std::vector<std::string>& args, const std::string& folder, long* pid_out) {
  process_reap_children();
  pid_t pid = spawn_child(args, folder);
  if (pid < 0) return -1;
  running_children.push_back(pid);
  if (pid_out != nullptr) *pid_out = pid;
  return 0;
}

void process_watch(long pid) {
  for (const watched_child& w : watched_children)
    if (w.pid == static_cast<pid_t>(pid)) return;
  watched_children.push_back({static_cast<pid_t>(pid), false, 0});
}

int process_exit_status(long pid, int& status) {
  process_reap_children();
  for (auto it = watched_children.begin(); it != watched_children.end(); ++it) {
    if (it->pid != static_cast<pid_t>(pid)) continue;
    if (!it->ended) return 0;
    status = it->status;
    watched_children.erase(it);
    return 1;
  }
  return -1;
}

bool process_running(long pid) {
  process_reap_children();
  for (pid_t child : running_children)
    if (child == pid) return true;
  return false;
}

int process_open_document(const std::string& target, const std::string& folder) {
  return process_spawn({"xdg-open", target}, folder);
}

const std::string& process_last_error() { return last_error_text; }

bool process_find_program(const std::string& name, std::string* full_path) {
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos) {
    struct stat st {};
    bool ok = stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(name.c_str(), X_OK) == 0;
    if (ok && full_path) *full_path = name;
    return ok;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      if (full_path) *full_path = candidate;
      return true;
    }
    start = end + 1;
  }
  return false;
}

void sound_set_player(const std::string& program) { sound_player_program = program; }

bool sound_is_playing() {
  if (sound_player_pid == 0) return false;
  process_reap_children();
  return sound_player_pid != 0;
}

void sound_stop() {
  if (!sound_is_playing()) return;
  pid_t pid = sound_player_pid;
  kill(pid, SIGTERM);
  int status = 0;
  // A player that ignores the request is ended after half a second.
  bool ended = false;
  for (int waited_ms = 0; waited_ms < 500 && !ended; waited_ms += 10) {
    ended = waitpid(pid, &status, WNOHANG) != 0;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  for (std::size_t i = 0; i < running_children.size(); ++i) {
    if (running_children[i] == pid) {
      running_children.erase(running_children.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  sound_player_pid = 0;
}

void sound_bell() {
  if (console_output_is_terminal()) {
    console_write("\a");
    console_flush();
  }
}

int sound_play_file(const std::string& path) {
  if (sound_is_playing()) return 1;  // a sound already playing is not interrupted
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    sound_bell();
    return 2;
  }
  std::string player = sound_player_program;
  if (player.empty()) {
    for (const char* candidate : {"paplay", "pw-play", "aplay"}) {
      if (process_find_program(candidate)) {
        player = candidate;
        break;
      }
    }
  }
  if (player.empty()) {
    sound_bell();
    return 2;
  }
  process_reap_children();
  pid_t pid = spawn_child({player, path}, "");
  if (pid < 0) {
    sound_bell();
    return 2;
  }
  running_children.push_back(pid);
  sound_player_pid = pid;
  return 0;
}
