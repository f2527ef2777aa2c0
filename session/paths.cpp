// Paths and the working folder: see paths.h.
#include "session/paths.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "ports/dialog_port.h"
#include "session/session_host.h"

std::string startup_folder;
std::string interpreter_folder;
std::string default_work_folder;
std::string working_folder;
std::string run_start_folder;
std::string program_folder;
std::string program_file_name;
std::string src_pgm_path, src_pgm_name;
std::string log_file_path, log_file_name, log_file_full_path;
std::string jpeg_path, jpeg_file, jpeg_full_path;
// Starts at 1, so the display form is relative to the working folder until apply_use_working_dir
// reads the check box.
unsigned use_working_dir = 1;

namespace {

// Stays null until a dialog installs itself; apply_use_working_dir then only changes the current
// directory.
WorkingFolderUi* working_folder_ui = nullptr;

bool ends_with_separator(std::string_view text) { return !text.empty() && text.back() == '/'; }

// The base folder of a relative name for mode.
std::string base_folder(int mode) {
  if (mode == PATH_BASE_PROGRAM) return program_folder;
  // In console mode the current directory is read on every call, so a change of directory affects
  // the next relative name.
  return session_console_mode() ? path_current_directory() : working_folder;
}

// The refusal of an over-long path.
int path_too_long() { return session_report(path_error_code); }

}  // namespace

std::string path_current_directory() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return {};
  return buf;
}

std::string path_program_folder() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the string is built from the n bytes read;
  // "/opt/app/bin/run" gives "/opt/app/bin/", with its trailing slash kept.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string exe(buf, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

bool path_is_folder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool path_exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string path_from_program_text(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

int path_combine(std::string& out, std::string_view folder, std::string_view name) {
  // An empty name returns 0 and leaves out untouched, even when folder is not empty.
  if (name.empty()) return 0;
  std::string joined(folder);
  if (!ends_with_separator(joined)) joined += '/';
  joined.append(name);
  // out is assigned only after the length check, so a failure leaves it as it was. Examples:
  // "/home/u" with "a.bas" gives "/home/u/a.bas", and "/" with "a.bas" gives "/a.bas".
  if (joined.size() > path_max_chars) return path_too_long();
  out = std::move(joined);
  return 0;
}

int path_split(std::string_view spec, std::string& folder, std::string& name, int mode) {
  std::string copy = path_from_program_text(spec);
  if (copy.size() > path_max_chars) return path_too_long();
  std::string base = base_folder(mode);

  std::string folder_part, name_part;
  // The cut is at the last slash: "data/x.txt" gives folder "data/" and name "x.txt", and "data/"
  // gives an empty name.
  std::size_t slash = copy.rfind('/');
  if (slash == std::string::npos) {
    name_part = copy;
  } else {
    name_part = copy.substr(slash + 1);
    folder_part = copy.substr(0, slash + 1);
  }

  if (folder_part.empty()) {
    // With no folder part the base folder is used as it stands, even when it is empty.
    folder_part = base;
  } else if (folder_part[0] != '/') {  // relative: under the base folder
    std::string joined;
    // path_combine has already reported the error, so the code is returned here without a second
    // report.
    if (path_combine(joined, base, folder_part) < 0) return -path_error_code;
    folder_part = std::move(joined);
  }
  // One trailing slash is removed except on the root: "/home/u/data/" becomes "/home/u/data",
  // while "/" stays.
  if (folder_part.size() > 1 && ends_with_separator(folder_part)) folder_part.pop_back();
  // The full path (folder, separator, name) must fit as well.
  std::size_t separator = (name_part.empty() || ends_with_separator(folder_part)) ? 0 : 1;
  if (folder_part.size() + separator + name_part.size() > path_max_chars) return path_too_long();
  folder = std::move(folder_part);
  name = std::move(name_part);
  return 0;
}

void path_trim_trailing(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '/' || text.back() == '\\')) {
    // "///" trims down to "/" and stops there; "/tmp/ " becomes "/tmp".
    if (text == "/") return;  // the root keeps its separator
    text.pop_back();
  }
}

void path_drop_stray_trailing(std::string& path) {
  // Existence is tested on the text as typed, before any trimming.
  if (!path_exists(path)) path_trim_trailing(path);
}

int path_resolve_split(std::string_view text, std::string& folder, std::string& name) {
  std::string path = path_from_program_text(text);
  // An empty text makes path_combine return 0 with joined still empty, so path stays empty and
  // path_split falls back to its base folder.
  if (path.empty() || path[0] != '/') {
    std::string joined;
    if (path_combine(joined, working_folder, path) < 0) return -path_error_code;
    if (!path.empty()) path = std::move(joined);
  }
  int rc = path_split(path, folder, name, PATH_BASE_WORKING);
  // Success is reported as 1 here, not the 0 that path_split returns.
  return rc < 0 ? rc : 1;
}

std::string path_lexically_full(std::string_view text, const std::string& base) {
  std::string joined = path_from_program_text(text);
  // base + "/" is safe even when base already ends in "/", because the empty step this makes is
  // skipped below.
  if (joined.empty() || joined[0] != '/') joined = base + "/" + joined;
  std::vector<std::string_view> steps;
  std::string_view rest(joined);
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view step = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // A ".." with no steps left is dropped. For example, base "/home/u" with "../x/./y/" gives
      // "/home/x/y".
      if (!steps.empty()) steps.pop_back();
      continue;
    }
    steps.push_back(step);
  }
  std::string full;
  for (std::string_view step : steps) {
    full += '/';
    full.append(step);
  }
  return full.empty() ? std::string("/") : full;
}

int path_full_folder(std::string& text) {
  std::string base = base_folder(PATH_BASE_WORKING);
  // If the current directory cannot be read either, base stays empty and a relative text ends up
  // under "/".
  if (base.empty()) base = path_current_directory();
  std::string full = path_lexically_full(text, base);
  if (full.size() > path_max_chars) return path_too_long();
  text = std::move(full);
  return 0;
}

// X_OK on a folder is search permission, which chdir needs.
bool path_can_enter(const std::string& path) { return path_is_folder(path) && ::access(path.c_str(), X_OK) == 0; }

namespace {
int normalize_with_mode(std::string& text, int mode) {
  std::string folder, name;
  int rc = path_split(text, folder, name, mode);
  if (rc < 0) return rc;
  // A spec ending in "/" has an empty name, so path_combine leaves text exactly as it was given.
  return path_combine(text, folder, name);
}
}  // namespace

int path_normalize(std::string& text) { return normalize_with_mode(text, PATH_BASE_WORKING); }
int path_normalize_in_program_folder(std::string& text) { return normalize_with_mode(text, PATH_BASE_PROGRAM); }

void path_display_form(std::string_view folder, std::string_view name, std::string& out) {
  std::string joined(folder);
  if (!name.empty()) {
    if (!ends_with_separator(joined)) joined += '/';
    joined.append(name);
  }
  std::size_t n = working_folder.size();
  // File names on this system are case-sensitive, so the prefix is compared exactly.
  if (use_working_dir == 1 && n > 0 && joined.size() > n + 1 && joined.compare(0, n, working_folder) == 0 &&
      joined[n] == '/') {
    out = joined.substr(n + 1);
    return;
  }
  out = std::move(joined);
}

void install_working_folder_ui(WorkingFolderUi* ui) { working_folder_ui = ui; }
WorkingFolderUi* installed_working_folder_ui() { return working_folder_ui; }

void apply_use_working_dir() {
  if (working_folder_ui) {
    // use_working_dir is updated before the fields are redrawn, so they show the new setting.
    use_working_dir = working_folder_ui->use_working_dir_ticked() ? 1 : 0;
    std::string shown;
    path_display_form(src_pgm_path, src_pgm_name, shown);
    working_folder_ui->show_source_program(shown);
    path_display_form(log_file_path, log_file_name, shown);
    working_folder_ui->show_log_file(shown);
  }
  // This runs even when no dialog is installed, and a failed chdir is ignored.
  if (!working_folder.empty()) (void)::chdir(working_folder.c_str());
}

void restore_working_folder() {
  if (run_start_folder.empty()) return;  // no run has started: nothing to go back to
  // working_folder changes only after the directory change succeeds.
  if (::chdir(run_start_folder.c_str()) != 0) return;
  working_folder = run_start_folder;
  // In console mode, or without a dialog, only the folder and directory change; nothing is
  // redrawn.
  if (!session_console_mode() && working_folder_ui) {
    apply_use_working_dir();
    working_folder_ui->show_working_folder(working_folder, false);
  }
}

namespace {

int browse_file(bool save, bool folder_mode, const std::string& title, std::string& folder, std::string& name) {
  DialogPort& dialogs = dialog_port();
  // The dialog works on copies, so folder and name change only on OK.
  std::string chosen_folder = folder;
  std::string chosen_name = folder_mode ? std::string() : name;
  int result = folder_mode ? dialogs.choose_folder(title, chosen_folder)
                           : dialogs.choose_file(save, title, chosen_folder, chosen_name);
  // dialog_unavailable is tested first so it is passed on, instead of being turned into 0 like the
  // other negative results.
  if (result == dialog_unavailable) return dialog_unavailable;
  if (result < 0) return 0;
  folder = chosen_folder;
  name = folder_mode ? std::string() : chosen_name;
  return 1;
}

}  // namespace

int browse_open_file(bool folder_mode, const std::string& title, std::string& folder, std::string& name) {
  return browse_file(false, folder_mode, title, folder, name);
}

int browse_save_file(bool folder_mode, const std::string& title, std::string& folder, std::string& name) {
  return browse_file(true, folder_mode, title, folder, name);
}
