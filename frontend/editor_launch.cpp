// Starting the user's editor on a file (see editor_launch.h).
#include "frontend/editor_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "frontend/settings.h"
#include "platform/process.h"

namespace {

// Editors started on files, by the file's name (without its folder): a file
// of the same name is matched by its name alone.
std::map<std::string, long> open_editors;

// Editors started and not yet ended, watched for their exit status.
struct started_editor {
  long pid;
  std::string editor;
  std::string path;
};
std::vector<started_editor> started_editors;

std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> editor_command(const std::string& path) {
  std::string chosen;
  reg_read_string("Editor", chosen);
  for (const char* name : {"VISUAL", "EDITOR"}) {
    if (!chosen.empty()) break;
    const char* value = std::getenv(name);
    if (value != nullptr) chosen = value;
  }
  std::vector<std::string> words = split_words(chosen);
  if (words.empty()) words.push_back("xdg-open");
  words.push_back(path);
  return words;
}

int editor_open(const std::string& path, bool reuse) {
  std::string name = base_name(path);
  if (reuse) {
    auto found = open_editors.find(name);
    if (found != open_editors.end() && process_running(found->second)) {
      // Bring its window forward where a tool for that is at hand.
      if (process_find_program("xdotool"))
        process_spawn({"xdotool", "search", "--pid", std::to_string(found->second), "windowactivate"}, "");
      return 0;
    }
  }
  long pid = 0;
  const std::vector<std::string> command = editor_command(path);
  if (process_spawn(command, "", &pid) < 0) return -1;
  open_editors[name] = pid;
  process_watch(pid);
  started_editors.push_back({pid, command.front(), path});
  return 0;
}

std::vector<editor_failure> editor_failures() {
  std::vector<editor_failure> failed;
  for (auto it = started_editors.begin(); it != started_editors.end();) {
    int status = 0;
    const int ended = process_exit_status(it->pid, status);
    if (ended == 0) {
      ++it;
      continue;
    }
    if (ended > 0 && status != 0) failed.push_back({it->editor, it->path, status});
    it = started_editors.erase(it);
  }
  return failed;
}

int editor_make_missing_file(const std::string& path) {
  if (path.empty()) return 0;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 || errno != ENOENT) return 0;  // there already, or not to be looked at
  const std::string folder = folder_of(path);
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(folder.c_str(), W_OK | X_OK) != 0) return 0;
  // O_EXCL: a file that appeared meanwhile is left alone.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? 0 : -1;
  return close(fd) == 0 ? 1 : -1;
}
