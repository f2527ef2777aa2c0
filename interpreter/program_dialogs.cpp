// Dialogs for programs: argument checks and errors, the modeless wait of
// messagebox and select, the input form (its description, layout, initial
// values and the assignment of the typed texts), and the choosers.
#include "interpreter/program_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "session/paths.h"
#include "session/size_settings.h"
#include "interpreter/element_ref.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/files.h"
#include "interpreter/functions_internal.h"
#include "interpreter/input.h"
#include "interpreter/program_buffer.h"
#include "interpreter/run_control.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"
#include "interpreter/statements.h"
#include "interpreter/timing.h"
#include "interpreter/variables.h"
#include "interpreter/window_controls.h"
#include "ports/frontend_port.h"
#include "rizozira/long_number.h"

namespace {

constexpr int err_interrupted = 106;
constexpr int err_parameter_count = 145;
constexpr int err_expect_string = 146;
constexpr int err_file_cancelled = 292;
constexpr int err_not_in_console = 293;
constexpr int err_form_cancelled = 303;
constexpr int err_form_row = 304;
constexpr int err_form_start = 305;
constexpr int err_form_width = 306;
constexpr int err_form_too_many = 307;
constexpr int err_form_target = 308;
constexpr int err_form_array_first = 309;
constexpr int err_form_array_second = 310;
constexpr int err_function_console = 311;
constexpr int err_form_dimensions = 312;
constexpr int err_font_cancelled = 313;
constexpr int err_expect_string_array = 333;
constexpr int err_array_one_dimension = 334;

constexpr int modeless_wait_ms = 100;          // the wait between looks at a modeless dialog
constexpr std::size_t display_long_digits = 244;  // digits of a long value shown in a field
constexpr const char* default_form_title = "Enter Data";

// 1 while messagebox or select waits for its dialog (the main window reads it).
void set_waiting_for_dialog(bool waiting) { messagebox_active = waiting ? 1 : 0; }

std::string cut(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, text.size() < limit ? text.size() : limit));
}

bool is_form_target(int type) {
  return type == ITEM_DOUBLE || type == ITEM_STRING || type == ITEM_LONG || type == ITEM_FIELD;
}

// ---------------------------------------------------------------- modeless wait

// Ends the run after Kill while a modeless dialog was waited for; returns
// the negative code of error 106.
int stop_run_killed(DialogPort& dialogs) {
  dialogs.close_modeless();
  set_waiting_for_dialog(false);
  return end_busy_run_killed();
}

// Waits until the open modeless dialog closes, keeping the main window alive
// (Kill enabled, the command box disabled: again after every event, so that
// no road the user takes meanwhile leaves it open for a line nothing would
// run). The dialog's answer, or the negative code of error 106 after Kill.
int wait_for_modeless_dialog(DialogPort& dialogs) {
  FrontendPort& port = frontend_port();
  set_waiting_for_dialog(true);
  for (;;) {
    controls_show_busy();
    int answer = dialogs.modeless_result();
    if (answer != dialog_still_open) {
      set_waiting_for_dialog(false);
      return answer;
    }
    if (kill_requested) return stop_run_killed(dialogs);
    failure_flow_pause events;  // what the events report is theirs alone
    if (!port.wait_for_event(modeless_wait_ms)) kill_requested = 1;  // the application is quitting
  }
}

// ---------------------------------------------------------------- the form

// Reads a form cell as a number: blanks around it allowed, nothing else.
bool cell_number(const char* text, double& value) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '\0') return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && std::isfinite(value);
}

// A form cell's number within low..high (truncated), or false.
bool cell_in_range(const char* text, int low, int high, int& out) {
  double value = 0;
  if (!cell_number(text, value)) return false;
  if (!(value >= low && value < high + 1.0)) return false;
  out = static_cast<int>(value);
  return out >= low && out <= high;
}

// A field's target, taken once before the form opens with its subscripts
// evaluated then: UPDATEDIALOG shows its value and OK assigns through it, so
// no code of the program runs while the form is open. A function called by
// a later target's subscripts may erase or dimension arrays: an element is
// held as a reference that finds it again by its array's name, and a FIELD
// variable is found again by its name; simple variables keep their places
// while a statement runs.
struct form_target {
  int type = 0;  // ITEM_DOUBLE, ITEM_STRING, ITEM_LONG or ITEM_FIELD; 0 for a button
  value_slot* slot = nullptr;
  element_ref element;  // active for an array element
  std::uint32_t field_start = 0;
  std::uint32_t field_width = 0;
  int field_file = 0;
  std::string name;  // as the scanner named it, a FIELD variable as written (DEBUG and TRACE lines)
  int column = 0;    // where errors about it point
};

// Takes the variable at the scan pointer as a field's target (the scanner's
// state after reading it at statement start; while only parsing, only its
// type is checked). 0, or a negative reported code: the scan's own, 308 for
// what is no variable of a field's types, 204 for a parameter of the running
// function (it cannot be assigned).
int take_form_target(form_target& target) {
  const int column = error_column;
  skip_blanks();
  const char* from = scan_pointer;
  expr_item variable;
  const int type = get_item(variable, GI_STATEMENT_START);
  if (type < 0) return type;
  error_column = column;
  if (!is_form_target(type)) return report_error(err_target_string_double_or_rizozira);
  if (no_execute || prescan_mode) return 0;
  if (item_is_parameter) return report_error(err_assign_value_to_argument);
  target.type = type;
  target.slot = current_value_slot;
  target.element = take_element_ref(variable.array, current_value_slot);
  target.field_start = field_target_start;
  target.field_width = field_target_width;
  target.field_file = field_target_file;
  // A FIELD variable goes by the name as written (the scanner's name is its
  // string variable's when that was just found).
  if (type == ITEM_FIELD) {
    target.name.assign(from, static_cast<std::size_t>(scan_pointer - from));
    while (!target.name.empty() && (target.name.back() == ' ' || target.name.back() == '\t')) target.name.pop_back();
  } else {
    target.name = current_name;
  }
  target.column = column;
  return 0;
}

// The slot a target's value is in now: a variable's own, an element's found
// again. Null when the element is gone or no longer fits its array (70 is
// reported at the target).
value_slot* target_slot_now(const form_target& target) {
  if (!target.element.active) return target.slot;
  value_slot* slot = element_ref_now(target.element);
  if (slot == nullptr) {
    error_column = target.column;
    report_error(err_subscript_out_range_or_invalid);
  }
  return slot;
}

// A FIELD target found again by its name (a bare name runs nothing), so that
// its file is checked as it stands now: a function called by a later
// target's subscripts may have closed it or opened it again with a shorter
// record. 0 with now's place filled in, or a negative reported code (244,
// 245, 236, or 308 when the name no longer names a FIELD variable).
int field_target_now(const form_target& target, form_target& now) {
  expr_item field;
  int type = get_item_from_text(target.name.c_str(), GI_STATEMENT_START, field);
  if (type < 0) return type;
  if (type != ITEM_FIELD) {
    error_column = target.column;
    return report_error(err_target_string_double_or_rizozira);
  }
  now.slot = current_value_slot;
  now.field_start = field_target_start;
  now.field_width = field_target_width;
  now.field_file = field_target_file;
  return 0;
}

// The description of the form the statement or function asked for, and the
// targets of its fields (by item; a button has none).
struct form_request {
  bool update = false;    // UPDATEDIALOG: fields show the current values
  std::string title = default_form_title;
  std::vector<form_item_spec> items;
  std::vector<form_target> targets;
};

// Assigns the texts of a form's fields to their targets, field by field,
// through the targets taken before the form opened.
class FormAssigner final : public FormChecker {
 public:
  explicit FormAssigner(const std::vector<form_target>& targets) : targets_(targets) {}

  form_check check(const dialog_form& form, int) override {
    form_check result;
    for (std::size_t position = 0; position < form.elements.size(); ++position) {
      const form_element& element = form.elements[position];
      if (element.is_button) continue;
      form_target target = targets_[static_cast<std::size_t>(element.index)];
      if (target.type == ITEM_FIELD) {
        if (int r = field_target_now(targets_[static_cast<std::size_t>(element.index)], target); r < 0) {
          result.status = r;
          return result;
        }
      } else if ((target.slot = target_slot_now(target)) == nullptr) {
        result.status = -err_subscript_out_range_or_invalid;
        return result;
      }
      const int type = target.type;
      std::string literal = inputdialog_quote_entry(cut(element.text, program_dialog_text_max), type);
      std::vector<char> value(literal.begin(), literal.end());
      value.push_back('\0');
      const char* at = value.data();
      // The target stands resolved as the variable the text waits for; the
      // list ends behind it (the scan is at the end of its name).
      scan_text_scope scope(target.name);
      scan_pointer = line_end;
      input_list_state list;
      input_waiting_variable& waiting = list.waiting;
      waiting.present = true;
      waiting.type = type;
      waiting.slot = target.slot;
      waiting.field_start = target.field_start;
      waiting.field_width = target.field_width;
      waiting.field_file = target.field_file;
      waiting.name = target.name;
      waiting.at = statement_start;
      int assigned = assign_input_items(value.data(), &at, 0, INPUT_MODE_DIALOG, &list);
      if (assigned == 0) continue;
      if (assigned < 0 && input_list_failed) {
        result.status = assigned;
        return result;
      }
      if (type == ITEM_DOUBLE || type == ITEM_LONG) {
        // The number could not be read: the form stays open at this field.
        int code = assigned < 0 ? -assigned : 118;
        const char* why = code > 0 && code < error_message_count ? error_messages[code] : "";
        if (why[0] == '-') ++why;
        result.status = 1;
        result.element = static_cast<int>(position);
        result.title = "Invalid Numeric Format";
        result.message = "The data in field \"" + element.label + "\" \ncannot be converted to a number.\n\n" +
                         why + "\n\nPlease re-enter.";
        return result;
      }
      result.status = assigned < 0 ? assigned : report_error(118);
      return result;
    }
    return result;
  }

 private:
  const std::vector<form_target>& targets_;
};

// The text an UPDATEDIALOG field starts with: the target's current value,
// read where the target was taken (no code of the program runs).
int field_display_value(const form_target& target, std::string& shown) {
  shown.clear();
  if (target.type == ITEM_FIELD) {
    // Its slice of the record or string, read by its name (a bare name runs
    // nothing).
    expr_item field;
    int type = get_item_from_text(target.name.c_str(), 0, field);
    if (type < 0) return type;
    if (type != ITEM_STRING) {
      error_column = target.column;
      return report_error(err_target_string_double_or_rizozira);
    }
    std::string value(string_accumulator, static_cast<std::size_t>(string_accumulator_length));
    int code = inputdialog_quote_display(value, ITEM_FIELD, shown);
    return code == 0 ? 0 : report_error(code);
  }
  value_slot* slot = target_slot_now(target);
  if (slot == nullptr) return -err_subscript_out_range_or_invalid;
  if (target.type == ITEM_DOUBLE) {
    char number[64];
    std::snprintf(number, sizeof number, "%-.18g", slot->number);
    shown = number;
    return 0;
  }
  if (target.type == ITEM_LONG) {
    if (slot->long_value == nullptr) return 0;
    int copied = long_copy(slot->long_value, long_accumulator);
    if (copied < 0) return copied;
    // As the variable reads in an expression (INTEGER cuts a simple one).
    if (number_modes().integer_mode && !target.element.active) long_fix(long_accumulator);
    std::int32_t level = long_temp_used;
    std::int32_t saved_precision = long_precision;
    const long_number* source = long_accumulator;
    long_number* rounded = nullptr;
    if (!number_modes().integer_mode && long_precision > static_cast<std::int32_t>(display_long_digits)) {
      long_precision = static_cast<std::int32_t>(display_long_digits);
      rounded = long_temp_alloc();
      if (rounded != nullptr && long_round_copy(long_accumulator, rounded, long_precision) >= 0) source = rounded;
    }
    char text[program_dialog_text_max + 1];
    std::int32_t size = sizeof text;
    if (long_to_text(source, text, &size) >= 0) shown.assign(text, static_cast<std::size_t>(size));
    long_precision = saved_precision;
    long_temp_release_to(level);
    return 0;
  }
  int code = inputdialog_quote_display(string_space_text(slot->string_offset), ITEM_STRING, shown);
  return code == 0 ? 0 : report_error(code);
}

// Takes the targets of a form array's fields from their references, in
// order, before the form is shown; the errors are reported at the array
// argument's column (a reference that cannot be scanned: 10 after the
// scan's own; Kill in a function its subscripts call ends it as it is).
int take_form_array_targets(form_request& request, int column) {
  request.targets.assign(request.items.size(), form_target{});
  for (std::size_t i = 0; i < request.items.size(); ++i) {
    const form_item_spec& item = request.items[i];
    if (item.is_button) continue;
    int r;
    {
      scan_text_scope scope(item.target);
      error_column = 0;
      r = take_form_target(request.targets[i]);
    }
    error_column = column;
    if (r < 0) return r == -err_target_string_double_or_rizozira || r == -err_assign_value_to_argument ||
                              r == -err_user_interrupted_program
                          ? r
                          : report_error(err_return_get_item);
    request.targets[i].column = column;
  }
  return 0;
}

// Builds the form, shows it and waits for it to close. 0 (OK), a form
// button's number, dialog_cancelled, or a negative code (reported). The
// function form's targets are taken here, once the form's layout is known
// to be sound; the statement's were taken as it was read.
int run_input_form(form_request& request, const char* what, bool from_array, int column) {
  dialog_form form;
  form.title = request.title;
  form.large = dialogs_large();
  int failed = 0;
  int code = inputdialog_layout(request.items, form.large, form, failed);
  if (code != 0) return report_error(code);
  if (from_array) {
    int r = take_form_array_targets(request, column);
    if (r < 0) return r;
  }
  if (request.update) {
    for (form_element& element : form.elements) {
      if (element.is_button) continue;
      int r = field_display_value(request.targets[static_cast<std::size_t>(element.index)], element.text);
      if (r < 0) return r;
    }
  }
  FormAssigner assigner(request.targets);
  int result = dialog_port().input_form(form, assigner);
  if (result == dialog_unavailable) return dialog_not_available(what);
  return result;
}

// True when a ";" outside strings and brackets ends a title before the end
// of the statement.
bool statement_has_title() {
  bool quoted = false;
  int depth = 0;
  for (const char* p = scan_pointer; p < line_end && *p != '\0'; ++p) {
    char c = *p;
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    else if (c == ')') --depth;
    else if (depth == 0 && c == ':') return false;
    else if (depth == 0 && c == ';') return true;
  }
  return false;
}

// True when the text from..to gives no string whatever runs meanwhile: it
// holds no string literal or string name, no call and no subscripts (what a
// function or an element gives shows only when it runs) and no indirect
// name. Such a text also runs no code of the program when scanned again.
bool surely_no_string(const char* from, const char* to) {
  for (const char* p = from; p < to; ++p)
    if (*p == '"' || *p == '$' || *p == '(' || *p == '@') return false;
  return true;
}

// INPUTDIALOG / UPDATEDIALOG [title;] variable, ... (one to six).
// Only a string before ";" is a title. When the first item surely is no
// string, the statement is read as the list it then is, at load as well as
// at run time, and is refused at the ";" it cannot have (the program does
// not load). When only running it shows that the item is no string, the
// statement is refused there, the item evaluated once. Either way no form
// opens.
int form_statement(bool update) {
  const char* what = update ? "UPDATEDIALOG" : "INPUTDIALOG";
  if (console_mode) {
    error_column = 0;  // the statement itself
    return report_error(err_not_in_console);
  }
  form_request request;
  request.update = update;
  const bool executing = !no_execute && !prescan_mode;
  bool list_before_semicolon = false;  // the list must end where the ";" stands
  if (statement_has_title()) {
    const char* at = scan_pointer;
    int type = evaluate_expression(2);
    if (type < 0) return type;
    const bool ends_title = scan_pointer > at && scan_pointer[-1] == ';';
    if (!ends_title) {
      scan_pointer = at;  // not a title: the list starts here
    } else if (executing && type == ITEM_STRING) {
      request.title = cut(std::string_view(string_accumulator, static_cast<std::size_t>(string_accumulator_length)),
                          program_dialog_text_max);
    } else if (surely_no_string(at, scan_pointer - 1)) {
      scan_pointer = at;
      list_before_semicolon = true;
    } else if (executing) {
      --scan_pointer;  // at the ";"
      return report_error_here(err_invalid_expression);
    }
    // While only parsing, a function or an element gives no value: the
    // title may be a string, and the list starts behind the ";".
  }
  std::uint32_t temp_level = temp_strings_used;
  for (;;) {
    if (statement_ends_here()) break;
    skip_blanks();
    const char* at = scan_pointer;
    int column = static_cast<int>(scan_column());
    error_column = column;
    form_target target;
    if (int r = take_form_target(target); r < 0) return r;
    if (static_cast<int>(request.items.size()) == inputdialog_max_variables) return report_error(err_form_too_many);
    std::string reference(at, static_cast<std::size_t>(scan_pointer - at));
    while (!reference.empty() && (reference.back() == ' ' || reference.back() == '\t')) reference.pop_back();
    std::uint32_t offset = 0;
    if (text_to_temp(reference, &offset) < 0) return -14;  // the references live in temporary strings
    form_item_spec item;
    item.label = item.target = reference;
    item.row = static_cast<int>(request.items.size());
    request.items.push_back(item);
    request.targets.push_back(target);
    if (skip_blanks() != ',') break;
    ++scan_pointer;
  }
  if (request.items.empty()) {
    error_column = static_cast<int>(scan_column());
    return report_error(err_form_target);
  }
  // A list that stops at a ";" (or before the one that ended a first item
  // that is no title) leaves text no statement takes: refused before the
  // form opens, as the statement loop would refuse it after.
  if ((list_before_semicolon && !statement_ends_here()) || skip_blanks() == ';') {
    temp_strings_used = temp_level;
    return report_error_here(err_invalid_expression);
  }
  if (!executing) return 0;
  const char* resume = scan_pointer;
  int result = run_input_form(request, what, false, 0);
  scan_pointer = resume;
  temp_strings_used = temp_level;
  if (result == dialog_cancelled) return report_error(err_form_cancelled);
  return result < 0 ? result : 0;
}

// inputdialog([title$,] form$()) / updatedialog(...).
int form_function(bool update, expr_item* arguments, int count) {
  const char* what = update ? "UPDATEDIALOG" : "INPUTDIALOG";
  if (console_mode) return report_error(err_function_console);
  if (count < 1 || count > 2) return argument_count_error(arguments, count);
  form_request request;
  request.update = update;
  int array_at = 0;
  std::string_view title;
  if (argument_text(arguments[0], title)) {
    request.title = cut(title, program_dialog_text_max);
    array_at = 1;
    if (count < 2) {
      error_column = function_column;
      return report_error(err_form_array_second);
    }
  } else if (count == 2) {
    return argument_count_error(arguments, count);
  }
  expr_item& form_array = arguments[array_at];
  if (form_array.type != ITEM_STRING_ARRAY || form_array.array == nullptr)
    return argument_error(form_array, array_at == 0 ? err_form_array_first : err_form_array_second);
  const array_entry& array = *form_array.array;
  if (array.dimension_count < 1 || array.dimension_count > 2) return argument_error(form_array, err_form_dimensions);
  int code = inputdialog_read_form_array(array, request.items);
  if (code != 0) return argument_error(form_array, code);
  error_column = static_cast<int>(form_array.column);
  int result = run_input_form(request, what, true, static_cast<int>(form_array.column));
  if (result == dialog_cancelled) return result_double(-1);
  if (result < 0) return result;
  return result_double(result);
}

// The file choosers behind BROWSEINPUTFILE$ and BROWSEOUTPUTFILE$.
int browse_file_function(bool save, expr_item* arguments, int count) {
  const char* what = save ? "BROWSEOUTPUTFILE$" : "BROWSEINPUTFILE$";
  error_column = function_column;
  if (console_mode) return report_error(err_not_in_console);
  if (count != 1) return argument_count_error(arguments, count);
  std::string_view title;
  if (int r = string_argument(arguments[0], title); r < 0) return r;
  std::string folder = working_folder;
  std::string name;
  int chosen = save ? browse_save_file(false, std::string(title), folder, name)
                    : browse_open_file(false, std::string(title), folder, name);
  if (chosen == dialog_unavailable) return dialog_not_available(what);
  error_column = function_column;
  if (chosen == 0) return report_error(err_file_cancelled);
  std::string path;
  if (int r = path_combine(path, folder, name); r < 0) return r;
  if (path.size() > max_string_length) return report_error(err_string_too_long);
  return result_text(path, ITEM_STRING);
}

}  // namespace

// ---------------------------------------------------------------- shared

int dialog_not_available(const char* what) {
  std::string text = std::string(what) + " is not available in this build.";
  return report_error_message(47, text.c_str());
}

bool dialogs_large() { return size_settings[SIZE_SCREEN_SIZE].current == 2; }

// ---------------------------------------------------------------- messagebox

int func_messagebox(expr_item* arguments, int count) {
  if (console_mode) return report_error(err_function_console);
  if (count < 2 || count > 4) return argument_count_error(arguments, count);
  message_box_request request;
  request.large = dialogs_large();
  for (int i = 0; i < count; ++i) {
    std::string_view text;
    if (int r = string_argument(arguments[i], text); r < 0) return r;
    if (i == 0) request.text = cut(text, program_dialog_text_max);
    else request.buttons.push_back(cut(text, messagebox_caption_max));
  }
  DialogPort& dialogs = dialog_port();
  if (dialogs.open_message_box(request) == dialog_unavailable) return dialog_not_available("MESSAGEBOX");
  int answer = wait_for_modeless_dialog(dialogs);
  if (answer == -err_interrupted) return answer;
  if (answer < 1 || answer > static_cast<int>(request.buttons.size())) return result_double(-1);
  return result_double(answer);
}

// ---------------------------------------------------------------- select

int func_select(expr_item* arguments, int count) {
  if (console_mode) return report_error(err_function_console);
  if (count < 2 || count > 3) return argument_count_error(arguments, count);
  select_request request;
  request.large = dialogs_large();
  std::string_view prompt;
  if (int r = string_argument(arguments[0], prompt); r < 0) return r;
  request.prompt = cut(prompt, program_dialog_text_max);
  if (arguments[1].type != ITEM_STRING_ARRAY || arguments[1].array == nullptr)
    return argument_error(arguments[1], err_expect_string_array);
  const array_entry& array = *arguments[1].array;
  if (array.dimension_count != 1) return argument_error(arguments[1], err_array_one_dimension);
  std::size_t elements = array_element_count(array);
  std::size_t limit = elements;
  if (count == 3) {
    double wanted = 0;
    if (int r = double_argument(arguments[2], wanted); r < 0) return r;
    if (wanted >= 1 && wanted < static_cast<double>(elements) + 1) limit = static_cast<std::size_t>(wanted);
  }
  // The non-empty elements in index order, at most limit of them.
  std::vector<std::size_t> element_of_entry;
  for (std::size_t i = 0; i < elements && request.items.size() < limit; ++i) {
    const char* text = string_space_text(array.data[i].string_offset);
    if (text[0] == '\0') continue;
    request.items.emplace_back(text);
    element_of_entry.push_back(i);
  }
  DialogPort& dialogs = dialog_port();
  if (dialogs.open_select_list(request) == dialog_unavailable) return dialog_not_available("SELECT");
  int answer = wait_for_modeless_dialog(dialogs);
  if (answer == -err_interrupted) return answer;
  if (answer < 0 || static_cast<std::size_t>(answer) >= element_of_entry.size()) return result_double(-1);
  return result_double(static_cast<double>(element_of_entry[static_cast<std::size_t>(answer)]));
}

// ---------------------------------------------------------------- the form

const form_metrics& inputdialog_metrics(bool large) {
  static const form_metrics small_metrics{20, 7, 20, 1, 30, 4, 100, 30, 400};
  static const form_metrics large_metrics{25, 9, 25, 1, 38, 5, 125, 38, 500};
  return large ? large_metrics : small_metrics;
}

int inputdialog_read_form_array(const array_entry& array, std::vector<form_item_spec>& items) {
  items.clear();
  const std::size_t rows = array.dimension_sizes[0];
  const std::size_t columns = array.dimension_count == 2 ? array.dimension_sizes[1] : 1;
  auto cell = [&](std::size_t row, std::size_t column) {
    return string_space_text(array.data[row * columns + column].string_offset);
  };
  for (std::size_t k = 0; k < rows; ++k) {
    form_item_spec item;
    const char* first = cell(k, 0);
    item.label = columns >= 2 ? cell(k, 1) : first;
    if (item.label.empty()) break;  // the form ends here
    double number = 0;
    if (array.dimension_count == 2 && cell_number(first, number)) {
      if (!cell_in_range(first, 1, 99, item.button_number)) return err_form_row;
      item.is_button = true;
    } else {
      item.target = first;
    }
    if (columns >= 3) {
      if (!cell_in_range(cell(k, 2), 0, item.is_button ? inputdialog_max_row : inputdialog_max_row - 1, item.row))
        return err_form_row;
    } else {
      // The row defaults to the element's index; the form holds rows 0..6 only.
      if (k > static_cast<std::size_t>(inputdialog_max_row)) return err_form_row;
      item.row = static_cast<int>(k);
    }
    if (columns >= 4 && !cell_in_range(cell(k, 3), 0, 95, item.start)) return err_form_start;
    if (columns >= 5) {
      if (!cell_in_range(cell(k, 4), 0, 100, item.width) || (item.width != 0 && item.width < 5)) return err_form_width;
      if (item.width == 0) item.width = 100;
    }
    items.push_back(item);
  }
  return 0;
}

int inputdialog_layout(const std::vector<form_item_spec>& items, bool large, dialog_form& form, int& element) {
  const form_metrics& m = inputdialog_metrics(large);
  struct row_state {
    int last = -1;  // position in form.elements of the row's last element
    int start = 0;
    int end = 0;
  } rows[inputdialog_max_row + 1];
  form.elements.clear();
  form.large = large;
  int highest_row = -1;
  bool any_button = false;
  auto place = [&](form_element& e, int row, int start, int width) {
    const int x = m.left_margin + m.form_width * start / 100;
    const int w = m.form_width * width / 100;
    const int y = m.top_margin + row * m.row_height();
    e.label_rect = e.is_button ? dialog_rect{} : dialog_rect{x, y, w, m.label_height};
    e.box = {x, y + m.label_height + m.label_gap, w, m.field_height};
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const form_item_spec& item = items[i];
    element = static_cast<int>(i);
    if (item.row < 0 || item.row > inputdialog_max_row) return err_form_row;
    int start = item.start;
    int width = item.width;
    if (start + width > 100) width = 100 - start;
    if (width < 5) return err_form_width;
    row_state& row = rows[item.row];
    if (row.last >= 0 && start < row.end) {
      // The row's last element ends 2 % before this one starts.
      int shortened = start - 2 - row.start;
      if (shortened < 5) return err_form_start;
      form_element& previous = form.elements[static_cast<std::size_t>(row.last)];
      place(previous, item.row, row.start, shortened);
    }
    form_element e;
    e.is_button = item.is_button;
    e.index = static_cast<int>(i);
    e.button_number = item.button_number;
    e.label = item.label;
    place(e, item.row, start, width);
    form.elements.push_back(e);
    row = {static_cast<int>(form.elements.size()) - 1, start, start + width};
    if (item.row > highest_row) highest_row = item.row;
    if (item.is_button) any_button = true;
  }
  element = -1;
  form.width = m.form_width + 9 + 2 * m.left_margin;
  form.height = m.top_margin + (highest_row + 1) * m.row_height() + m.ok_height +
                (any_button ? m.field_gap : m.row_height());
  form.has_ok_button = !any_button;
  form.ok_rect = form.has_ok_button ? dialog_rect{form.width - m.ok_width - m.left_margin,
                                                  form.height - m.ok_height - 7, m.ok_width, m.ok_height}
                                    : dialog_rect{};
  return 0;
}

namespace {

// The quoted form of text with backslash escapes (no blanks dropped).
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
}

}  // namespace

std::string inputdialog_quote_entry(std::string_view text, int type) {
  if (!text.empty() && text[0] == '"') return std::string(text);
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  std::size_t last = text.size();
  while (last > first && text[last - 1] == ' ') --last;
  std::string literal = "\"";
  append_escaped(literal, text.substr(first, last - first));
  if (literal.size() == 1 && (type == ITEM_DOUBLE || type == ITEM_LONG)) literal += '0';
  literal += '"';
  if (literal.size() > program_dialog_text_max) return std::string(text);  // too long: kept as typed
  return literal;
}

int inputdialog_quote_display(std::string_view text, int type, std::string& shown) {
  if (type == ITEM_FIELD) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  bool needs_quotes = !text.empty() && (text.front() == ' ' || text.front() == '"' || text.back() == ' ' ||
                                        text.find_first_of("\r\n") != std::string_view::npos);
  if (!needs_quotes) {
    shown.assign(text);
    return 0;
  }
  std::string quoted = "\"";
  append_escaped(quoted, text);
  quoted += '"';
  if (quoted.size() > program_dialog_text_max) return err_string_too_long;
  shown = quoted;
  return 0;
}

int func_inputdialog(expr_item* arguments, int count) { return form_function(false, arguments, count); }
int func_updatedialog(expr_item* arguments, int count) { return form_function(true, arguments, count); }
int stmt_inputdialog() { return form_statement(false); }
int stmt_updatedialog() { return form_statement(true); }

// ---------------------------------------------------------------- choosers

int func_browseinputfile(expr_item* arguments, int count) { return browse_file_function(false, arguments, count); }
int func_browseoutputfile(expr_item* arguments, int count) { return browse_file_function(true, arguments, count); }

int choose_font_dialog(std::string& face, int& point_size, int& weight, int& italic) {
  dialog_font_choice font;
  int result = dialog_port().choose_font(font);
  if (result == dialog_unavailable) return dialog_not_available("The font dialog (choosefont$)");
  if (result < 0) return report_error(err_font_cancelled);
  face = font.face;
  point_size = font.point_size;
  weight = font.weight;
  italic = font.italic;
  return 0;
}
