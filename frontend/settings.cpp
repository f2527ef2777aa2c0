// Settings: defaults, reading and writing through the settings store, recent
// lists and the default working folder; see settings.h.
#include "frontend/settings.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>

#include "session/paths.h"
#include "session/recent_lists.h"
#include "session/size_settings.h"
#include "platform/settings_store.h"


// Nonzero only while the settings store opened at start-up. Every reader and writer below checks
// it first, so with 0 the defaults stand and each save reports instead of writing.
int settings_key = 0;
std::uint32_t create_log_file = 1;
// reg_load_settings clamps the values it reads to 25..100 here and to 25..600 for the resolution
// below.
std::uint32_t jpeg_quality = 100;
std::uint32_t jpeg_resolution = 80;

namespace {

// Loading and saving both walk one table, so each list's value names always match. For example, a
// list of size 4 with the prefix RecentLogFile uses RecentLogFile0 to RecentLogFile3.
struct recent_list_name {
  recent_list* list;
  const char* prefix;  // value names are the prefix and the slot number
};
const recent_list_name recent_list_names[] = {
    {&recent_working_dirs, "RecentWorkingDir"},
    {&recent_log_files, "RecentLogFile"},
    {&recent_source_programs, "RecentSourceProgram"},
    {&command_history, "RecentCommand"},
};

// For example, ("RecentCommand", 2) gives "RecentCommand2".
std::string slot_name(const char* prefix, int slot) { return prefix + std::to_string(slot); }

// Until a teller is installed, the texts told wait in waiting_texts, each distinct text once.
settings_teller current_teller;
std::vector<std::string> waiting_texts;

// Set by reg_init_work_folder when opening fails. commit_or_tell repeats it at each later save, so
// the user hears the first reason again.
std::string store_unavailable_text;  // why the store could not be opened

// Commits the store's changes; a failure is told with the store's reason,
// and so is a store that could not be opened at start.
bool commit_or_tell() {
  if (!settings_key) {
    settings_tell(store_unavailable_text.empty() ? "The settings could not be saved (the settings file is not open)."
                                                 : store_unavailable_text);
    return false;
  }
  if (settings_store_commit()) return true;
  settings_tell("The settings could not be saved (" + settings_store_failure() + ").");
  return false;
}

// For example, 10 against 25..100 gives 25, and 700 against 25..600 gives 600.
std::uint32_t clamp_u32(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Creates folder and any missing parents; true when it is a folder afterwards.
bool make_folder_with_parents(const std::string& folder) {
  // Each prefix that ends before a '/' is created in turn, then the whole path, parents first. For
  // /a/b that is mkdir /a and then /a/b. Starting at 1 skips the empty prefix of an absolute path.
  // Failures of mkdir are ignored (an existing folder fails too); only the final check decides.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') (void)::mkdir(folder.substr(0, i).c_str(), 0777);
  }
  return path_is_folder(folder);
}

// Reads the documents folder from a user-dirs.dirs file: the line
// XDG_DOCUMENTS_DIR="$HOME/..." (or an absolute path).
std::string documents_from_user_dirs(const std::string& file, const std::string& home) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  // A missing or unreadable file gives an empty result, and the caller falls back.
  if (!f) return {};
  std::string result;
  char line[1024];
  // Only the first line that starts with the key is used; after it the loop stops whether or not a
  // value was taken.
  while (std::fgets(line, sizeof line, f)) {
    std::string_view text(line);
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    if (text.substr(0, key.size()) != key) continue;
    text.remove_prefix(key.size());
    std::size_t quote = text.find('"');
    if (quote == std::string_view::npos) break;
    text = text.substr(0, quote);
    constexpr std::string_view home_var = "$HOME";
    // For example, "$HOME/Docs" with home /home/u gives /home/u/Docs. A value starting with
    // neither $HOME nor '/' leaves the result empty.
    if (text.substr(0, home_var.size()) == home_var) {
      result = home + std::string(text.substr(home_var.size()));
    } else if (!text.empty() && text[0] == '/') {
      result = std::string(text);
    }
    break;
  }
  std::fclose(f);
  return result;
}

}  // namespace

// Installing an empty teller keeps the texts waiting. Otherwise the waiting list is swapped out
// before delivery, so the loop never walks the vector that settings_tell appends to.
void settings_install_teller(settings_teller teller) {
  current_teller = std::move(teller);
  if (!current_teller) return;
  std::vector<std::string> texts;
  texts.swap(waiting_texts);
  for (const std::string& text : texts) settings_tell(text);
}

void settings_tell(const std::string& text) {
  if (current_teller) {
    // A copy runs: the teller may install another while it tells (a signal
    // that comes while its message box waits).
    settings_teller teller = current_teller;
    teller(text);
    return;
  }
  // A text told again, such as the same reason from each failed save, waits only once.
  for (const std::string& waiting : waiting_texts)
    if (waiting == text) return;
  waiting_texts.push_back(text);
}

void settings_tell_waiting_to_stderr() {
  // Clearing the list means each text is printed once, even if this is called again.
  for (const std::string& text : waiting_texts) std::fprintf(stderr, "tovarelle: %s\n", text.c_str());
  waiting_texts.clear();
}

// The order is: an absolute XDG_DOCUMENTS_DIR in the environment, then user-dirs.dirs under an
// absolute XDG_CONFIG_HOME or ~/.config, then ~/Documents. Relative values are ignored. Without
// HOME the result is empty.
std::string documents_folder() {
  const char* env = std::getenv("XDG_DOCUMENTS_DIR");
  if (env && env[0] == '/') return env;
  const char* home_env = std::getenv("HOME");
  if (!home_env || !home_env[0]) return {};
  std::string home = home_env;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string config_home = (config && config[0] == '/') ? std::string(config) : home + "/.config";
  std::string from_file = documents_from_user_dirs(config_home + "/user-dirs.dirs", home);
  if (!from_file.empty()) return from_file;
  return home + "/Documents";
}

bool reg_read_dword(std::string_view name, std::uint32_t& destination) {
  // On any failure the destination is left untouched, so callers preload the default first.
  if (!settings_key) return false;
  return settings_store_read_number(name, destination);
}

bool reg_read_string(std::string_view name, std::string& destination, std::size_t limit) {
  if (!settings_key) return false;
  std::string value;
  // A value of limit characters or more is refused whole, not cut. Recent slots pass
  // recent_slot_max_chars + 1, so a value of exactly that many characters fits.
  if (!settings_store_read_text(name, value) || value.size() >= limit) return false;
  destination = std::move(value);
  return true;
}

// Chooses default_work_folder from the first of these that works: the saved WorkPath, then
// Documents/Tovarelle, then startup_folder/programs, then startup_folder. Returns 0 only when the
// store cannot be opened, and then the folder stays empty.
int reg_init_work_folder() {
  default_work_folder.clear();
  store_unavailable_text.clear();
  settings_key = settings_store_open(settings_store_default_path()) ? 1 : 0;
  if (!settings_key) {
    store_unavailable_text = "The settings file was not read (" + settings_store_failure() +
                             "); the defaults are used and no settings will be saved.";
    settings_tell(store_unavailable_text);
    return 0;
  }

  if (reg_read_string("WorkPath", default_work_folder)) {
    // A relative folder saved by an older version is taken where it was
    // meant, under the folder the program starts in; a folder that cannot
    // be entered is not chosen.
    if (!default_work_folder.empty() && default_work_folder[0] != '/' && !startup_folder.empty())
      default_work_folder = path_lexically_full(default_work_folder, startup_folder);
    if (default_work_folder.size() <= path_max_chars && path_can_enter(default_work_folder)) return 1;
  }
  // A saved folder that was missing or refused is blanked in the store at once, so later starts do
  // not try it again.
  settings_store_write_text("WorkPath", "");
  commit_or_tell();
  default_work_folder.clear();

  std::string documents = documents_folder();
  if (!documents.empty()) {
    std::string folder = documents + "/Tovarelle";
    if (folder.size() <= path_max_chars && make_folder_with_parents(folder)) {
      default_work_folder = folder;
      return 1;
    }
  }
  std::string programs = startup_folder + "/programs";
  // An empty startup_folder would make this "/programs", so it is skipped.
  if (!startup_folder.empty() && programs.size() <= path_max_chars) {
    (void)::mkdir(programs.c_str(), 0777);
    if (path_is_folder(programs)) {
      default_work_folder = programs;
      return 1;
    }
  }
  // This may be empty when startup_folder is.
  default_work_folder = startup_folder;
  return 1;
}

// Must run after reg_init_work_folder, since the paths come from default_work_folder. It also runs
// before reg_load_settings, so anything the store lacks keeps these values.
void set_default_settings() {
  log_file_path = default_work_folder;
  working_folder = default_work_folder;
  src_pgm_path = default_work_folder;
  log_file_name = "logfile.log";
  src_pgm_name = "program.txt";
  jpeg_path = working_folder;
  jpeg_file = "test.jpg";
  jpeg_full_path.clear();
  path_combine(jpeg_full_path, jpeg_path, jpeg_file);
  create_log_file = 1;
  use_working_dir = 1;
  jpeg_quality = 100;
  jpeg_resolution = 80;
  recent_list_clear(recent_working_dirs);
  recent_list_clear(recent_log_files);
  recent_list_clear(recent_source_programs);
}

void reg_load_settings() {
  reg_read_string("LogFilePath", log_file_path);
  reg_read_string("LogFileName", log_file_name);
  reg_read_string("SrcPgmPath", src_pgm_path);
  reg_read_string("SrcPgmName", src_pgm_name);
  reg_read_string("JpegPath", jpeg_path);
  reg_read_string("JpegFile", jpeg_file);
  // Rebuilt after both parts are read, from the store or the defaults.
  path_combine(jpeg_full_path, jpeg_path, jpeg_file);
  reg_read_dword("JPEGQuality", jpeg_quality);
  jpeg_quality = clamp_u32(jpeg_quality, 25, 100);
  reg_read_dword("JPEGResolution", jpeg_resolution);
  jpeg_resolution = clamp_u32(jpeg_resolution, 25, 600);
  for (const recent_list_name& entry : recent_list_names) {
    recent_list& list = *entry.list;
    // first_used starts at size, meaning no slot is used, and becomes the lowest slot holding
    // text. For example, size 5 with slots 2 and 4 saved gives 2.
    list.first_used = list.size;
    for (int slot = 0; slot < list.size; ++slot) {
      list.slots[slot].clear();  // a missing value is an empty slot
      reg_read_string(slot_name(entry.prefix, slot), list.slots[slot], recent_slot_max_chars + 1);
      if (!list.slots[slot].empty() && list.first_used == list.size) list.first_used = slot;
    }
  }
  command_history.browse_pos = command_history.size;
  // The flags are read into a copy and assigned only when the read succeeds.
  std::uint32_t flag = create_log_file;
  if (reg_read_dword("CreateLogFile", flag)) create_log_file = flag;
  flag = use_working_dir;
  if (reg_read_dword("WorkingDir", flag)) use_working_dir = flag;
}

int reg_save_settings() {
  // Without a store nothing is written; commit_or_tell repeats the start-up reason and the result
  // is 0.
  if (!settings_key) return commit_or_tell() ? 1 : 0;
  settings_store_write_text("LogFilePath", log_file_path);
  settings_store_write_text("LogFileName", log_file_name);
  // The working folder is saved as WorkPath, which reg_init_work_folder reads as the next start's
  // default.
  settings_store_write_text("WorkPath", working_folder);
  settings_store_write_text("SrcPgmPath", src_pgm_path);
  settings_store_write_text("SrcPgmName", src_pgm_name);
  settings_store_write_text("JpegPath", jpeg_path);
  settings_store_write_text("JpegFile", jpeg_file);
  for (const recent_list_name& entry : recent_list_names) {
    for (int slot = 0; slot < entry.list->size; ++slot)
      settings_store_write_text(slot_name(entry.prefix, slot), entry.list->slots[slot]);
  }
  settings_store_write_number("CreateLogFile", create_log_file);
  settings_store_write_number("WorkingDIr", use_working_dir);
  settings_store_write_number("JPEGQuality", jpeg_quality);
  settings_store_write_number("JPEGResolution", jpeg_resolution);
  return commit_or_tell() ? 1 : 0;
}

void settings_load_at_startup() {
  // Both folders are filled only when unset. startup_folder must be known before
  // reg_init_work_folder, which resolves a relative WorkPath and the programs folder against it.
  if (startup_folder.empty()) startup_folder = path_current_directory();
  if (interpreter_folder.empty()) interpreter_folder = path_program_folder();
  reg_init_work_folder();
  set_default_settings();
  reg_load_settings();
  reg_load_size_settings();
  if (settings_key) reg_save_size_settings();  // without a store, its failure was told already
}

// The size settings in the settings store.
void reg_read_size_setting(const char* name, size_setting& record) {
  // A failed read leaves the record as it was. An out-of-range value takes the default; for
  // example, 500 against 10..100 gives default_value.
  std::uint32_t value = 0;
  if (!reg_read_dword(name, value)) return;
  record.current = (value < record.minimum || value > record.maximum) ? record.default_value : value;
}

void reg_load_size_settings() {
  // Values missing from the store keep what size_settings_reset_current gives them.
  size_settings_reset_current();
  for (int i = 0; i < SIZE_SETTING_COUNT; ++i) reg_read_size_setting(size_setting_names[i], size_settings[i]);
}

int reg_save_size_settings() {
  if (!settings_key) return commit_or_tell() ? 1 : 0;
  // Every current value is written, so the save at each start records defaults and corrected
  // values.
  for (int i = 0; i < SIZE_SETTING_COUNT; ++i) settings_store_write_number(size_setting_names[i], size_settings[i].current);
  return commit_or_tell() ? 1 : 0;
}
