// Choosing the working folder from the main dialog's field: validation, the
// offer to create a missing folder, and the recent-folders list.
#include "session/working_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "session/paths.h"
#include "session/recent_lists.h"
#include "session/session_host.h"

namespace {
// A prompt that needs the dialog while none is installed.
int no_dialog_for(const char* what) {
  std::string text = std::string(what) + " is not available in this build.";
  return session_report(path_error_code, text.c_str());
}
}  // namespace

int set_working_directory(std::string_view text, bool remember) {
  if (session_kill_requested()) return 0;
  WorkingFolderUi* ui = installed_working_folder_ui();
  const std::string* newest = recent_list_newest(recent_working_dirs);
  std::string fallback = newest ? *newest : default_work_folder;
  auto fall_back = [&]() {
    working_folder = fallback;
    apply_use_working_dir();  // the current directory follows the working folder
    ui->show_working_folder(working_folder, true);
    return -1;
  };

  if (text.empty()) {
    if (!ui) return no_dialog_for("Asking for a working folder");
    ui->message("Please specify a path for the Working Directory", "Tovarelle");
    return fall_back();
  }

  // The working folder is always a full path, whatever was typed: a relative
  // name, ".", ".." and trailing separators are resolved against the folder
  // in force, so that it means the same after a run and at the next start.
  std::string path(text);
  if (path_full_folder(path) < 0) return -path_error_code;
  // Blanks typed after the name by mistake: the folder is looked for,
  // created and changed to without them (one name for every step).
  path_drop_stray_trailing(path);
  if (!path_exists(path)) {
    if (!ui) return no_dialog_for("Asking to create a folder");
    std::string shown = path.substr(0, 256);
    if (!ui->ask_yes_no("Path " + shown + " does not exist.  Do you wish to create it?",
                                       "Tovarelle"))
      return fall_back();
    if (::mkdir(path.c_str(), 0777) != 0) {
      ui->message("Unable to create directory.", "Tovarelle");
      return fall_back();
    }
  } else if (!path_is_folder(path)) {
    if (!ui) return no_dialog_for("Telling of an invalid folder");
    ui->message("Path " + path + " is not a valid directory.", "Tovarelle");
    ui->show_working_folder(working_folder, true);
    return -1;
  }
  // A folder that cannot be entered (no search permission) would leave the
  // current directory behind while the working folder named it: refused, and
  // the working folder stays as it was.
  if (::chdir(path.c_str()) != 0) {
    const int error = errno;
    if (!ui) return no_dialog_for("Telling of a folder that cannot be used");
    ui->message("Path " + path + " cannot be used as the working directory (" + std::strerror(error) + ").",
                "Tovarelle");
    ui->show_working_folder(working_folder, true);
    return -1;
  }
  // The folder as the system names it once entered, so that the working
  // folder and the current directory read the same (also after a run, which
  // goes back to the current directory it started in).
  std::string entered = path_current_directory();
  working_folder = !entered.empty() && entered.size() <= path_max_chars ? entered : path;
  apply_use_working_dir();
  if (ui) ui->show_working_folder(working_folder, false);
  if (remember && (!newest || *newest != working_folder)) recent_list_push(recent_working_dirs, working_folder);
  return 0;
}
