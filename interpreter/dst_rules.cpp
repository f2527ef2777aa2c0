// Daylight-saving rules: the table, selection of the rule for a year, the
// transition days, and the daylight-time test; see dst_rules.h.
#include "interpreter/dst_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "session/paths.h"
#include "interpreter/datetime.h"
#include "interpreter/errors.h"
#include "interpreter/item.h"
#include "graph/graph_window.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"
#include "interpreter/output.h"
#include "interpreter/variables.h"
#include "platform/small_file.h"

// Rules are kept in the order they were added. find_rule searches down from dst_rule_next - 1, so
// a later rule wins over an earlier one that covers the same year.
dst_rule dst_rules[dst_rule_capacity];
int dst_rule_next = 0;
int dst_rule_count = 0;
// Saved by dst_load_rules once the built-in rules and the rules file are in.
// dst_rules_restore_startup returns to these counts, which drops rules added after startup.
int dst_rules_startup_next = 0;
int dst_rules_startup_count = 0;
// While this is 0, dst_select_rule switches both transitions off and dst_is_active returns 0.
int dst_enabled = 0;

// The two transitions and biases of the selected rule, loaded by dst_select_rule. dst_rule_index
// names the rule they came from, or -1 for none.
dst_zone dst_zone_record{};
int dst_rule_index = -1;
int dst_start_active = 0;
int dst_end_active = 0;
// Bias minutes times 60. A built-in daylight bias of 60 is stored as -60 minutes and gives -3600
// here.
std::int32_t dst_bias_seconds = 0;
std::int32_t dst_standard_bias_seconds = 0;

// Per-year cache filled by dst_is_active: the 0-based day of the year and the millisecond of the
// day at which daylight time starts and ends, plus the January 1 state from dst_rule_for_year.
double dst_cache_year = 0;
int dst_cache_valid = 0;
int dst_start_day = 0;
double dst_start_ms = 0;
int dst_end_day = 0;
double dst_end_ms = 0;
int dst_jan1_in_dst = 0;
std::int32_t dst_jan1_bias = 0;
double dst_jan1_window_ms = 0;
std::int32_t dst_prev_daylight_bias = 0;
std::int32_t dst_prev_standard_bias = 0;

// Results of the last dst_is_active or dst_change_on_day call, which callers read after that call
// returns.
std::int32_t dst_bias_in_effect = 0;
int dst_jan1_overlap = 0;
std::int32_t dst_day_bias_change = 0;

namespace {

constexpr double ms_per_day = 86400000.0;
constexpr int rule_field_limit = 100000;  // keeps day arithmetic far from overflow
constexpr int rule_value_count = 12;

// Clamps to [-100000, 100000]. For example, 250000 becomes 100000.
int bounded(int v) { return v < -rule_field_limit ? -rule_field_limit : v > rule_field_limit ? rule_field_limit : v; }

// A double as a rule field: truncated, 0 when not finite, bounded.
int rule_int(double v) {
  // For example, 2.9 gives 2, -2.9 gives -2, and NaN gives 0.
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  if (t < -rule_field_limit) return -rule_field_limit;
  if (t > rule_field_limit) return rule_field_limit;
  return static_cast<int>(t);
}

// The index of the rule covering year, searching the latest first; the first
// rule when none covers it; -1 for an empty table.
int find_rule(double year) {
  // With the built-in rules, 1990 is found at index 2 (1986 to 2006) after index 3 is passed over.
  for (int i = dst_rule_next - 1; i >= 0; --i)
    if (dst_rules[i].first_year <= year && year <= dst_rules[i].last_year) return i;
  return dst_rule_next > 0 ? 0 : -1;
}

// Weekday 0 makes week a fixed day of the month. Otherwise weekday 1 to 7 is stored as 0 to 6 (0
// Sunday), and week counts its occurrence in the month, where 5 means the last one.
dst_transition make_transition(int month, int week, int weekday, int hour) {
  dst_transition t{};
  t.month = month;
  t.fixed_day = weekday == 0 ? 1 : 0;
  t.day = week;
  t.weekday = weekday > 0 ? weekday - 1 : 0;
  t.hour = hour;
  t.minute = 0;
  return t;
}

// Years before 1 count from 0. For example, -1 becomes 0.
double astronomical(double year) { return year < 0 ? year + 1 : year; }

// Weekday (0 Sunday) of 1 January of an astronomical year.
int january_first_weekday(double year) {
  // D is taken as the days since 1 January 1970, a Thursday (4). Adding 7 + 4 keeps a negative
  // fmod positive. For 1971, D = 365, and (1 + 11) % 7 = 5 gives Friday.
  double D = datetime_days_between_years(1970, year);
  return static_cast<int>(std::trunc(std::fmod(D, 7.0) + 7 + 4)) % 7;
}

}  // namespace

// Makes dst_select_rule load the rule again and dst_is_active recompute the transition days.
void dst_reset_caches() {
  dst_cache_valid = 0;
  dst_cache_year = 0;
  dst_rule_index = -1;
}

int dst_rule_add(double first_year, double last_year, int start_month, int start_week, int start_weekday,
                 int start_bias, int start_hour, int end_month, int end_week, int end_weekday, int end_bias,
                 int end_hour) {
  // A full table refuses the rule with -1 and leaves everything unchanged.
  if (dst_rule_next >= dst_rule_capacity) return -1;
  dst_rule& r = dst_rules[dst_rule_next];
  // Non-finite years become 0.
  r.first_year = std::isfinite(first_year) ? first_year : 0;
  r.last_year = std::isfinite(last_year) ? last_year : 0;
  r.start_month = bounded(start_month);
  r.start_week = bounded(start_week);
  r.start_weekday = bounded(start_weekday);
  r.start_hour = bounded(start_hour);
  // Whole hours are kept by integer division. For example, 90 becomes -60 and 30 becomes 0.
  r.start_bias = -(bounded(start_bias) / 60) * 60;  // negated, whole hours
  r.end_month = bounded(end_month);
  r.end_week = bounded(end_week);
  r.end_weekday = bounded(end_weekday);
  r.end_hour = bounded(end_hour);
  r.end_bias = -(bounded(end_bias) / 60) * 60;
  ++dst_rule_next;
  dst_rule_count = dst_rule_next;
  dst_reset_caches();  // a new rule may cover the cached year
  return 0;
}

void dst_add_builtin_rules() {
  // Rule 0 has month 0 in both parts, so years up to 1965 never have daylight time. Each of the
  // other rules switches at hour 2 with a 60-minute bias, on a Sunday (weekday 1).
  dst_rule_next = dst_rule_count = 0;
  dst_reset_caches();
  dst_rule_add(-6000000000.0, 1965, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  dst_rule_add(1966, 1985, 4, 5, 1, 60, 2, 10, 5, 1, 0, 2);
  dst_rule_add(1986, 2006, 4, 1, 1, 60, 2, 10, 5, 1, 0, 2);
  dst_rule_add(2007, 6000000000.0, 3, 2, 1, 60, 2, 11, 1, 1, 0, 2);
}

namespace {

constexpr std::size_t rules_file_max_bytes = 1 << 20;  // thirty rules need a few kilobytes
constexpr std::size_t rules_line_max_chars = 255;      // the rest of a longer line is ignored
constexpr int rules_bad_lines_reported = 10;           // then one summary line

// One comma-separated value of a rules line: the number, or 0 and the code
// of its error (a missing value, or anything that is not a number, a NUL
// byte included).
double parse_rule_value(std::string_view text, int& error) {
  // Blanks and tabs around the value are trimmed. For example, " 4 " gives 4, "" is a missing
  // value, and "4x" is refused.
  error = 0;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) {
    error = err_invalid_type_expecting_number;
    return 0;
  }
  // strtod needs a terminated string. A NUL byte inside the value stops strtod early, so end falls
  // short of the size and the value is refused.
  std::string copy(text);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) {
    error = err_invalid_character_in_number_string;
    return 0;
  }
  return v;
}

// The two years are passed as they are, while every other field is truncated and bounded by
// rule_int.
void add_rule_from_values(const double v[rule_value_count]) {
  dst_rule_add(v[0], v[1], rule_int(v[2]), rule_int(v[3]), rule_int(v[4]), rule_int(v[5]), rule_int(v[6]),
               rule_int(v[7]), rule_int(v[8]), rule_int(v[9]), rule_int(v[10]), rule_int(v[11]));
}

// The part of a line that holds its rule: at most its first 255 bytes, and
// nothing from a CR on.
std::string_view rule_text(std::string_view line) {
  if (line.size() > rules_line_max_chars) line = line.substr(0, rules_line_max_chars);
  std::size_t cut = line.find('\r');
  return cut == std::string_view::npos ? line : line.substr(0, cut);
}

}  // namespace

// Returns -1 when the file is missing (without a message) or cannot be read. Otherwise it returns
// the number of rules that fitted in the table. Each line holds 12 comma-separated values, and
// text after a twelfth comma is ignored.
int dst_load_rules_file(const char* path) {
  std::string content;
  int error = 0;
  small_file_status status = read_small_file(path, rules_file_max_bytes, content, error);
  if (status == small_file_status::missing) return -1;
  if (status != small_file_status::ok) {
    print_text(std::string(path) + ": " + small_file_problem(status, rules_file_max_bytes, error) +
               "; no daylight-saving rules were read from it.\n");
    return -1;
  }
  int added = 0;
  int bad_lines = 0;
  std::string_view rest(content);
  while (!rest.empty()) {
    std::size_t line_end = rest.find('\n');
    std::string_view line = rule_text(rest.substr(0, line_end));
    // A last line with no newline is still read.
    rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank line
    double values[rule_value_count] = {};
    int errors[rule_value_count] = {};
    bool bad = false;
    // A short line such as "1,2" leaves values 3 to 12 empty, so each of them gets the
    // missing-value error.
    for (int i = 0; i < rule_value_count; ++i) {
      std::size_t comma = line.find(',');
      values[i] = parse_rule_value(line.substr(0, comma), errors[i]);
      bad = bad || errors[i] != 0;
      line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    // The first ten bad lines are still added, with 0 for each bad value, after their errors are
    // reported. From the eleventh on, bad lines are skipped and only counted.
    if (bad && ++bad_lines > rules_bad_lines_reported) continue;  // refused without a word, counted
    for (int code : errors)
      if (code != 0) report_error(code);  // a bad value counts as 0
    // dst_rule_add refuses rules beyond the capacity, so those are not counted.
    if (dst_rule_next < dst_rule_capacity) ++added;
    add_rule_from_values(values);
  }
  // For example, 13 bad lines print "3 more bad lines".
  if (bad_lines > rules_bad_lines_reported) {
    print_text(std::to_string(bad_lines - rules_bad_lines_reported) + " more bad lines of " + path +
               " were refused.\n");
  }
  return added;
}

void dst_load_rules() {
  // The built-in rules come first, so file rules, searched latest first, override them for the
  // years they cover.
  dst_add_builtin_rules();
  std::string path;
  if (!interpreter_folder.empty() && path_combine(path, interpreter_folder, "dstrules.txt") == 0)
    dst_load_rules_file(path.c_str());
  dst_rules_startup_next = dst_rule_next;
  dst_rules_startup_count = dst_rule_count;
}

void dst_rules_restore_startup() {
  // The entries above the saved counts stay in the array, but find_rule never reaches them.
  dst_rule_next = dst_rules_startup_next;
  dst_rule_count = dst_rules_startup_count;
  dst_reset_caches();
}

namespace {
// Loads one part (start or end) of a rule into the zone record; 1 when the
// rule has that part.
int load_part(int month, int week, int weekday, int hour, int bias, dst_transition& date, int& zone_bias,
              std::int32_t& bias_seconds) {
  // Month 0 means the rule has no such transition, so the date and both biases are cleared.
  if (!month) {
    date.month = 0;
    zone_bias = 0;
    bias_seconds = 0;
    return 0;
  }
  date = make_transition(month, week, weekday, hour);
  zone_bias = bias;
  bias_seconds = bias * 60;
  return 1;
}
}  // namespace

// Loads the rule covering year into the zone record. It does nothing while the cached year or the
// already loaded rule matches.
void dst_select_rule(double year) {
  if (!dst_enabled) {
    dst_start_active = dst_end_active = 0;
    dst_rule_index = -1;  // load the rule again when daylight saving comes back on
    dst_cache_valid = 0;
    return;
  }
  if (dst_cache_valid && year == dst_cache_year && dst_rule_index >= 0) return;
  int index = find_rule(year);
  // The same rule covers this year. The day cache is kept, and dst_is_active recomputes it because
  // the year differs.
  if (index == dst_rule_index) return;
  dst_rule_index = index;
  dst_cache_valid = 0;  // the transition days belong to the rule
  if (index < 0) {
    dst_start_active = dst_end_active = 0;
    dst_bias_seconds = dst_standard_bias_seconds = 0;
    return;
  }
  const dst_rule& r = dst_rules[index];
  dst_start_active = load_part(r.start_month, r.start_week, r.start_weekday, r.start_hour, r.start_bias,
                               dst_zone_record.daylight_date, dst_zone_record.daylight_bias, dst_bias_seconds);
  dst_end_active = load_part(r.end_month, r.end_week, r.end_weekday, r.end_hour, r.end_bias,
                             dst_zone_record.standard_date, dst_zone_record.standard_bias, dst_standard_bias_seconds);
}

// Sets day to the 0-based day of the year and ms to the millisecond of that day. For example, with
// the 2007 rule's start (March, week 2, Sunday) in 2007: f = 59, u = (59 + 1) % 7 = 4, u > v, so
// day = 59 - 4 + 14 = 69, which is 11 March.
void dst_rule_day(const dst_transition& t, bool is_end, double year, int& day, double& ms) {
  double Y = astronomical(year);
  const int* table = datetime_is_leap_year(Y) ? month_end_leap : month_end_common;
  if (t.month > 12) {
    day = 370;  // never reached
  } else if (t.month < 1) {
    day = -1;
  } else if (t.fixed_day) {
    day = table[t.month - 1] + t.day;
  } else {
    int f = table[t.month - 1] + 1;  // 0-based day of the first of the month
    int u = (f + january_first_weekday(Y)) % 7;
    int v = t.weekday;
    // If the month's first weekday is after v, the first occurrence falls in the next week, hence
    // 7 * t.day.
    day = u <= v ? f + (v - u) + 7 * (t.day - 1) : f + (v - u) + 7 * t.day;
    // A fifth occurrence past the month's end steps back to the last one.
    if (t.day == 5 && day > table[t.month]) day -= 7;
  }
  ms = ((t.hour * 60.0 + t.minute) * 60.0) * 1000.0;
  // An end time is given in daylight time. Adding the negative bias moves it to standard time, and
  // a result before midnight moves to the previous day. For example, hour 0 with -3600 s gives
  // 23:00 of the day before.
  if (is_end) {
    ms += dst_bias_seconds * 1000.0;  // daylight time into standard time
    if (ms < 0) {
      ms += ms_per_day;
      --day;
    } else if (ms >= ms_per_day) {
      ms -= ms_per_day;
      ++day;
    }
  }
}

// Decides whether January 1 is still in daylight time under the previous year's rule. A rule whose
// start month is at or after its end month spans the year's end. It also sets how long January 1
// keeps that state, in whole hours of the bias difference plus one. With the built-in rules, the
// difference is 0, so the window is 1 hour, that is 3600000 ms.
void dst_rule_for_year(double year) {
  int prev = find_rule(year - 1);
  dst_jan1_in_dst = 0;
  dst_jan1_bias = 0;
  dst_prev_daylight_bias = dst_prev_standard_bias = 0;
  if (prev >= 0) {
    const dst_rule& r = dst_rules[prev];
    dst_prev_daylight_bias = r.start_bias * 60;
    dst_prev_standard_bias = r.end_bias * 60;
    if (r.start_month == 0) dst_jan1_in_dst = 0;
    else if (r.end_month > 12) dst_jan1_in_dst = 1;
    else if (r.start_month > 12) dst_jan1_in_dst = 0;
    else if (r.start_month >= r.end_month) dst_jan1_in_dst = 1;
    else dst_jan1_in_dst = 0;
    dst_jan1_bias = dst_jan1_in_dst ? r.start_bias * 60 : r.end_bias * 60;
  }
  std::int32_t b = (dst_start_active && dst_start_day >= dst_end_day) ? dst_bias_seconds : dst_standard_bias_seconds;
  double diff = static_cast<double>(b) - dst_jan1_bias;
  dst_jan1_window_ms = diff >= 0 ? (std::ceil(diff / 3600) + 1) * 3600000.0 : 7200000.0;
}

// Returns 1 in daylight time and 0 otherwise, leaving the bias in seconds in dst_bias_in_effect.
// It uses the parts that dst_select_rule loaded and does not select a rule itself.
int dst_is_active(const datetime_fields& fields, double year) {
  dst_bias_in_effect = 0;
  dst_jan1_overlap = 0;
  if (!dst_enabled) return 0;
  if (!dst_cache_valid || year != dst_cache_year) {
    dst_cache_year = year;
    dst_cache_valid = 1;
    dst_start_day = dst_end_day = 0;
    dst_start_ms = dst_end_ms = 0;
    if (dst_start_active) dst_rule_day(dst_zone_record.daylight_date, false, year, dst_start_day, dst_start_ms);
    if (dst_end_active) dst_rule_day(dst_zone_record.standard_date, true, year, dst_end_day, dst_end_ms);
    dst_rule_for_year(year);
  }
  double ms = ((fields.hour * 60 + fields.minute) * 60 + fields.second) * 1000;
  // Early on January 1 the previous year's state holds, since the current rule's end may not be
  // reached yet.
  if (fields.day_of_year == 1 && ms < dst_jan1_window_ms) {
    dst_jan1_overlap = 1;
    dst_bias_in_effect = dst_jan1_bias;
    return dst_jan1_in_dst;
  }
  bool daylight;
  if (!dst_start_active && !dst_end_active) {
    return 0;
  } else if (!dst_start_active) {
    daylight = false;
  } else if (!dst_end_active) {
    daylight = true;
  } else {
    // S < E is a season inside the year, while otherwise daylight time spans the year's end. On a
    // transition day only the time of day decides, and the start is tested first when S equals E.
    double y = fields.day_of_year - 1;
    double S = dst_start_day, E = dst_end_day;
    if (y == S) daylight = ms >= dst_start_ms;
    else if (y == E) daylight = ms < dst_end_ms;
    else if (S < E) daylight = S < y && y < E;
    else daylight = y < E || y > S;
  }
  if (daylight) {
    dst_bias_in_effect = dst_zone_record.daylight_bias * 60;
    return 1;
  }
  dst_bias_in_effect = dst_zone_record.standard_bias * 60;
  return 0;
}

// Compares the day at 00:00 and at 23:00. It returns 1 when daylight time ends that day, -1 when
// it starts, and 0 for no change, years before 1966 (or NaN), or a failed expansion.
// dst_bias_in_effect is read right after each expansion, before the next one. In spring with the
// built-in rules, 0 and -3600 give a change of -3600 and a result of -1.
int dst_change_on_day(const datetime_fields& fields) {
  dst_day_bias_change = 0;
  if (!(fields.year >= 1966)) return 0;
  datetime_fields probe = fields;
  probe.dst = -1;
  probe.hour = 0;
  datetime_fields at_midnight, at_eleven;
  if (datetime_expand_local(at_midnight, datetime_from_fields(probe)) < 0) return 0;
  std::int32_t bias_midnight = dst_bias_in_effect;
  probe.hour = 23;
  if (datetime_expand_local(at_eleven, datetime_from_fields(probe)) < 0) return 0;
  std::int32_t bias_eleven = dst_bias_in_effect;
  if (at_midnight.dst == at_eleven.dst) return 0;
  dst_day_bias_change = bias_eleven - bias_midnight;
  return at_midnight.dst == 1 ? 1 : -1;
}

// Requires an array of two dimensions whose second size is 12. Each row is appended as one rule
// after those already present, so later rows win over earlier ones and over the loaded rules.
int dst_rules_from_array(const expr_item& array_item) {
  const array_entry* entry = array_item.array;
  if (!entry || entry->dimension_count != 2 || entry->dimension_sizes[1] != rule_value_count) {
    return report_error_at(array_item.column, err_improper_array_dimensions);
  }
  for (std::uint32_t row = 0; row < entry->dimension_sizes[0]; ++row) {
    double values[rule_value_count];
    for (int col = 0; col < rule_value_count; ++col) {
      // Rows are 12 consecutive slots, so row r, column c is at r * 12 + c.
      double v = entry->data[row * rule_value_count + static_cast<std::uint32_t>(col)].number;
      values[col] = std::isfinite(v) ? v : 0;
    }
    add_rule_from_values(values);
  }
  datetime_init_constants();
  return 0;
}

// Takes the word on or off, or a numeric array of rules. It does nothing while skipping or
// pre-scanning, and it is refused while a graph window is open.
int stmt_setdstrules() {
  skip_blanks();
  std::uint32_t column = scan_column();
  const char* item_start = scan_pointer;
  expr_item item;
  int type = get_item(item, 0);
  if (type < 0) return report_error(err_return_get_item);
  if (no_execute || prescan_mode) return 0;
  if (graph_window_is_open()) {
    return report_error_at(0, err_graph_already_active);
  }
  // Errors point at the start of the argument.
  item.column = column;
  if (type == ITEM_STRING) {
    // The word is read again as a DATA value: a quoted word counts as its
    // text, a string variable as the letters of its name.
    scan_pointer = item_start;
    type = get_item(item, GI_DATA_VALUE);
    if (type < 0) return report_error(err_return_get_item);
    std::string word(string_accumulator, static_cast<std::size_t>(string_accumulator_length));
    if (strcasecmp(word.c_str(), "on") == 0) {
      dst_enabled = 1;
    } else if (strcasecmp(word.c_str(), "off") == 0) {
      dst_enabled = 0;
    } else {
      return report_error_at(column, err_invalid_parameter);
    }
    // The change applies from the next date computation, so the caches are dropped first.
    dst_reset_caches();
    datetime_init_constants();
    return 0;
  }
  if (type == ITEM_NUMERIC_ARRAY) return dst_rules_from_array(item);
  return report_error_at(column, err_expecting_array);
}
