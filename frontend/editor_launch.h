// Edit Source and View Log: the user's text editor on a file. The editor is
// the Editor setting, else $VISUAL, else $EDITOR (each split at blanks into
// program and arguments, never run through a shell), else xdg-open.
#pragma once
#include <string>
#include <vector>

// The command that would open path: the editor's words and the path last.
std::vector<std::string> editor_command(const std::string& path);

// Opens path in the editor. With reuse, an editor this process started on a
// file of the same name that is still running is brought to the front instead
// of starting a second one. Returns 0, or -1 when no editor could be started
// (the reason in process_last_error). The editor runs on its own; its end is
// told by editor_failures.
int editor_open(const std::string& path, bool reuse);

// An editor (or the desktop's opener) that ended with a non-zero status: it
// could not open the file.
struct editor_failure {
  std::string editor;  // the program that was started
  std::string path;    // the file it was given
  int status;          // its exit code, 128 + the signal's number after a signal
};
// The editors started by editor_open that have ended with a failure since
// the last call, oldest first. Never waits.
std::vector<editor_failure> editor_failures();

// Makes path as an empty file when nothing of that name exists and its folder
// exists and may be written, so that an editor opening a new program finds
// it. Never touches an existing file. Returns 1 when it made the file, 0 when
// it left things as they were, -1 when making it failed.
int editor_make_missing_file(const std::string& path);
