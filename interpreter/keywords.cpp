// Keyword tables and predefined variables. Token codes are positions: the
// order of every word list below is part of the interface. Never reorder,
// insert or delete; "" is a reserved record that no name can equal.
#include "interpreter/keywords.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "interpreter/folded_names.h"
#include "interpreter/item.h"
#include "interpreter/tables.h"

namespace {

// ORDER MATTERS: token code = index.
const char* const command_words[] = {
    "list", "run", "houseclean", "clear", "load",
};
// Position 41 holds "****", the code item.h gives to user-defined functions. "read" (29), "input"
// (31) and "mid$" (15) also appear in statement_words under other codes.
const char* const function_words[] = {
    "abs", "atn", "cos", "fix", "exp", "log", "sgn", "sin",
    "sqr", "cot", "rnd", "exponent", "chr$", "left$", "right$", "mid$",
    "hex$", "len", "cint", "str$", "int", "asc", "string$", "log10",
    "space$", "instr", "val", "tab", "mod", "read", "eof", "input",
    "open", "factorial", "long", "exp10", "short", "half", "acot", "root",
    "tan", "****", "hexconvert", "browseinputfile$", "browseoutputfile$", "formatdatetime$", "expanddatetime", "makedatetime",
    "setcolor", "messagebox", "inputdialog", "updatedialog", "tolower$", "toupper$", "browsecommports$", "filesize",
    "select",
};
const char* const special_name_words[] = {
    "longpi", "longe", "remainder", "cossame", "checkdegrees", "starttimer", "endtimer", "matherror",
    "workingdir$", "programdir$", "checkmouseclick", "inkey$", "choosefont$",
};
const char* const statement_words[] = {
    "beep", "rem", "data", "def", "dim", "end", "stop", "erase",
    "for", "next", "get", "put", "gosub", "return", "goto", "if",
    "then", "else", "input", "integer", "line", "mid$", "print", "write",
    "using", "swap", "while", "wend", "printall", "debug", "on", "break",
    "continue", "to", "step", "color", "debugprint", "cont", "read", "restore",
    "open", "close", "cls", "long", "float", "degrees", "radians", "randomize",
    "field", "lset", "rset", "help", "updatedatetime", "graph", "plot", "text",
    "shape", "chdir", "append", "include", "chain", "setdstrules", "settimezone", "delay",
    "spawn", "inputdialog", "updatedialog", "deleteshape", "sort", "updateregion", "changeshape",
};
const char* const debug_option_words[] = {
    "peekbcd", "optmul", "testdata", "step", "trace", "long", "round", "truncate",
    "detail", "timer", "dir", "off", "lnrat", "graph", "oldconvert", "matherrok",
    "testroutine", "zbox", "mousecheckforward",
};
const char* const long_timer_words[] = {
    "atn", "sqr", "longpi", "longe", "sin", "exp", "log", "root",
    "power", "mult", "div", "factorial", "mod", "half", "convert",
};
const char* const graph_words[] = {
    "width", "height", "portrait", "landscape", "print", "end", "hscale", "vscale",
    "hoffset", "voffset", "hmargin", "vmargin", "axisweight", "border", "noborder", "grid",
    "nogrid", "metafile", "listparms", "includexaxis", "includeyaxis", "hscaletype", "vscaletype", "axes",
    "noaxes", "equalscales", "bgcolor", "gridcolor", "clearance", "numberxaxis", "numberyaxis", "maximize",
    "axiscolor", "jpeg", "lockscreen",
};
const char* const plot_words[] = {
    "type", "linetype", "lineweight", "x", "y", "unsorted", "sortedx", "sortedy",
    "color", "average", "smooth",
};
const char* const text_words[] = {
    "xaxis", "yaxis", "h", "v", "x", "y", "boxed", "string",
    "color", "size", "datasize", "font", "bold", "italic", "normal", "angle",
    "x2", "y2", "justify",
};
// The "" at position 51 only holds its place so that "reset" keeps code 52. keyword_lookup can
// never return it, because empty names are refused and a length-0 word sets no bit in the length
// mask.
const char* const shape_words[] = {
    "top", "left", "bottom", "right", "center", "hradius", "vradius", "radius",
    "startangle", "endangle", "linecolor", "lineweight", "fillcolor", "filltype", "hatch", "polypoints",
    "polycount", "rectangle", "ellipse", "arc", "chord", "pie", "polygon", "line",
    "linestart", "lineend", "polyline", "bezier", "ctlpt1", "ctlpt2", "beginpath", "endpath",
    "strokefill", "stroke", "closefigure", "smooth", "average", "text", "font", "characters",
    "bold", "italic", "charoutline", "rotate", "rotatecenter", "direction", "plotcharoutline", "mouseclick",
    "justify", "propfonts", "outline", "", "reset",
};
const char* const changeshape_words[] = {
    "top", "left", "bottom", "right", "center", "hradius", "vradius", "radius",
    "startangle", "endangle", "linecolor", "lineweight", "fillcolor", "filltype", "hatch", "linestart",
    "lineend", "ctlpt1", "ctlpt2", "smooth", "average", "font", "characters", "bold",
    "italic", "rotate", "rotatecenter", "direction", "justify", "mouseclick", "polypoints", "polycount",
};
const char* const relational_words[] = {
    "=", "<", ">", "<=", ">=", "<>",
};
const char* const logical_words[] = {
    "and", "or", "eor", "xor", "not",
};
}  // namespace

// Each count must match the capacity given in the table initialisers below. Adding a word without
// updating both fails to compile here, not at lookup time.
static_assert(std::size(command_words) == 5, "command_keywords: token codes are positions");
static_assert(std::size(function_words) == 57, "function_keywords: token codes are positions");
static_assert(std::size(special_name_words) == 13, "special_name_keywords: token codes are positions");
static_assert(std::size(statement_words) == 71, "statement_keywords: token codes are positions");
static_assert(std::size(debug_option_words) == 19, "debug_option_keywords: token codes are positions");
static_assert(std::size(long_timer_words) == 15, "long_timer_keywords: token codes are positions");
static_assert(std::size(graph_words) == 35, "graph_keywords: token codes are positions");
static_assert(std::size(plot_words) == 11, "plot_keywords: token codes are positions");
static_assert(std::size(text_words) == 19, "text_keywords: token codes are positions");
static_assert(std::size(shape_words) == 53, "shape_keywords: token codes are positions");
static_assert(std::size(changeshape_words) == 32, "changeshape_keywords: token codes are positions");
static_assert(std::size(relational_words) == 6, "relational_operators: token codes are positions");
static_assert(std::size(logical_words) == 5, "logical_operators: token codes are positions");
// Token indices are stored as uint8 in by_first_char and as int8 in name_tokens, so the largest
// table must stay within max_keyword_records (itself capped at 128 further down).
static_assert(std::size(statement_words) <= max_keyword_records);

// Each initialiser gives the word list, its capacity and the longest name keyword_lookup will
// compare. That limit must stay below 32 because it is used as a shift into the length mask. Every
// other field starts at zero, so lookups return -1 until fill_table runs.
keyword_table command_keywords = {command_words, 5, 11, 0, {}, {}, {}};
keyword_table function_keywords = {function_words, 57, 17, 0, {}, {}, {}};
keyword_table special_name_keywords = {special_name_words, 13, 15, 0, {}, {}, {}};
keyword_table statement_keywords = {statement_words, 71, 14, 0, {}, {}, {}};
keyword_table debug_option_keywords = {debug_option_words, 19, 17, 0, {}, {}, {}};
keyword_table long_timer_keywords = {long_timer_words, 15, 10, 0, {}, {}, {}};
keyword_table graph_keywords = {graph_words, 35, 14, 0, {}, {}, {}};
keyword_table plot_keywords = {plot_words, 11, 10, 0, {}, {}, {}};
keyword_table text_keywords = {text_words, 19, 9, 0, {}, {}, {}};
keyword_table shape_keywords = {shape_words, 53, 15, 0, {}, {}, {}};
keyword_table changeshape_keywords = {changeshape_words, 32, 15, 0, {}, {}, {}};
keyword_table relational_operators = {relational_words, 6, 7, 0, {}, {}, {}};
keyword_table logical_operators = {logical_words, 5, 7, 0, {}, {}, {}};

// Case-insensitive for ASCII letters only, and the whole of a must match the whole of the
// NUL-terminated b. For example, "PRINT" matches "print", but "pri" fails at b[3]='n' and "prints"
// fails when b ends at i=5. An empty a never matches, so the reserved "" record can't be hit.
bool names_equal(std::string_view a, const char* b) {
  // Compared a character at a time, so most names part at the first one.
  if (a.empty()) return false;
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (y == 0) return false;  // b is shorter
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return b[i] == '\0';
}

namespace {

// Returns an unsigned byte so the folded character can index the 256-entry group and length arrays
// directly.
unsigned char folded(char c) { return fold_name_char(c); }

// Fills the table's words (count := capacity) and groups them by first character.
void fill_table(keyword_table& table) {
  tables_names_changed();
  // Counting sort by folded first character. sizes counts the words per character, group_start
  // holds running totals, and by_first_char then lists word indices character by character,
  // keeping table order within each group. In function_words, abs, atn, asc and acot share a first
  // character, so their group lists 0, 1, 21, 38.
  int sizes[256] = {};
  for (int i = 0; i < table.capacity; ++i) ++sizes[folded(table.words[i][0])];
  int start = 0;
  for (int c = 0; c < 256; ++c) {
    table.group_start[c] = static_cast<std::uint8_t>(start);
    start += sizes[c];
  }
  // The closing total lets keyword_lookup read group_start[c + 1] as the end of the group even
  // when c is 255.
  table.group_start[256] = static_cast<std::uint8_t>(start);
  int next[256];
  for (int c = 0; c < 256; ++c) next[c] = table.group_start[c];
  for (int i = 0; i < table.capacity; ++i)
    table.by_first_char[next[folded(table.words[i][0])]++] = static_cast<std::uint8_t>(i);
  for (auto& mask : table.lengths_by_first_char) mask = 0;
  // One bit per word length for each first character. In the abs/atn/asc/acot group, bits 3 and 4
  // are set, so a two-letter name starting with that character is rejected before any string
  // comparison.
  for (int i = 0; i < table.capacity; ++i) {
    std::size_t length = std::strlen(table.words[i]);
    if (length > 0 && length < 32) table.lengths_by_first_char[folded(table.words[i][0])] |= 1u << length;
  }
  // count is set only after the index arrays are complete; keyword_lookup treats count 0 as an
  // empty table.
  table.count = table.capacity;
}

}  // namespace

// Rejects a name quickly when it is empty, longer than record_size, or of a length no word with
// that first character has. Otherwise it scans only the group for that character with names_equal.
// It returns the word's position, which is the token code, or -1.
int keyword_lookup(const keyword_table& table, std::string_view name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(table.record_size) || table.count == 0) return -1;
  unsigned char c = folded(name[0]);
  if (((table.lengths_by_first_char[c] >> name.size()) & 1u) == 0) return -1;  // record_size < 32
  for (int k = table.group_start[c]; k < table.group_start[c + 1]; ++k) {
    int i = table.by_first_char[k];
    if (names_equal(name, table.words[i])) return i;
  }
  return -1;
}

// Out-of-range tokens give "" rather than reading past the list.
const char* keyword_word(const keyword_table& table, int token) {
  if (token < 0 || token >= table.capacity) return "";
  return table.words[token];
}

// The relational and logical tables are not in this list; fill_operator_tables fills them.
// lookup_name_tokens needs both calls to have run.
void fill_keyword_tables() {
  // Start-up order: each table's count is set once its words are in place.
  keyword_table* const order[] = {
      &command_keywords, &function_keywords, &special_name_keywords, &statement_keywords,
      &debug_option_keywords, &long_timer_keywords, &graph_keywords, &plot_keywords,
      &text_keywords, &shape_keywords, &changeshape_keywords,
  };
  for (keyword_table* table : order) fill_table(*table);
}

void fill_operator_tables() {
  fill_table(relational_operators);
  fill_table(logical_operators);
}

// ---------------------------------------------------------------- predefined variables

predefined_variable predefined_variables[PREDEFINED_CAPACITY] = {};
int predefined_count = 0;
char predefined_names[predefined_names_size] = {};
char predefined_strings[predefined_strings_size] = {};

namespace {

struct predefined_initial {
  const char* name;
  std::uint32_t type;
  double number;
  const char* text;
};

// ORDER MATTERS: index = position.
const predefined_initial predefined_initial_values[PREDEFINED_CAPACITY] = {
    {"pi", ITEM_DOUBLE, 3.141592653589793, nullptr},
    {"euler", ITEM_DOUBLE, 2.718281828459045, nullptr},
    {"defaultprintformat$$", ITEM_STRING, 0, "%13.6g"},
    {"defaultprinttabs", ITEM_DOUBLE, 14, nullptr},
    {"date$", ITEM_STRING, 0, "mm-dd-yyyy"},
    {"time$", ITEM_STRING, 0, "hh:mm:ss"},
    {"dayofweek$", ITEM_STRING, 0, "ddd"},
    {"floatingptlength", ITEM_DOUBLE, 50, nullptr},
    {"printformatmax$$", ITEM_STRING, 0, "%23.18g"},
    {"defaultzerodatetime", ITEM_DOUBLE, 0, nullptr},
    {"lastshapeid", ITEM_DOUBLE, -1, nullptr},
    {"mousexcoord", ITEM_DOUBLE, 0, nullptr},
    {"mouseycoord", ITEM_DOUBLE, 0, nullptr},
    {"keystate", ITEM_DOUBLE, 0, nullptr},
};

// Indices are valid only below predefined_count, so every accessor refuses all indices until
// init_predefined_variables has finished.
bool valid_predefined(int index) { return index >= 0 && index < predefined_count; }

}  // namespace

void init_predefined_variables() {
  tables_names_changed();
  std::memset(predefined_names, 0, sizeof predefined_names);
  std::memset(predefined_strings, 0, sizeof predefined_strings);
  // Offset 0 is a one-blank name with its terminator at offset 1, so real names start at offset 2.
  // For example, "pi" occupies 2–4 with its NUL, and "euler" starts at 5.
  predefined_names[0] = ' ';  // offset 0: a one-blank name
  std::size_t names_used = 2;
  for (int i = 0; i < PREDEFINED_CAPACITY; ++i) {
    const predefined_initial& initial = predefined_initial_values[i];
    std::size_t length = std::strlen(initial.name);
    predefined_variable& variable = predefined_variables[i];
    variable.name_offset = static_cast<std::uint32_t>(names_used);
    std::memcpy(predefined_names + names_used, initial.name, length + 1);
    names_used += length + 1;
    variable.type = initial.type;
    // String variables get fixed slots at index × predefined_string_slot_size. For example,
    // "date$" (index 4) lives at 4 × slot size; snprintf cuts an initial text that is too long to
    // fit the slot.
    if (initial.type == ITEM_STRING) {
      variable.value.string_offset = static_cast<std::uint64_t>(i) * predefined_string_slot_size;
      std::snprintf(predefined_strings + variable.value.string_offset, predefined_string_slot_size,
                    "%s", initial.text);
    } else {
      variable.value.number = initial.number;
    }
  }
  // Set last, so entries become reachable only once names and values are all written.
  predefined_count = PREDEFINED_CAPACITY;
}

int find_predefined_variable(std::string_view name) {
  // A name at least as long as the whole names buffer cannot be stored there, so it is refused
  // without scanning.
  if (name.empty() || name.size() >= predefined_names_size) return -1;
  unsigned char first = folded(name[0]);  // names are stored in lower case
  for (int i = 0; i < predefined_count; ++i) {
    const char* stored = predefined_names + predefined_variables[i].name_offset;
    // Linear scan over all entries. The first-byte check compares the folded first character with
    // the stored lower-case one before calling names_equal.
    if (static_cast<unsigned char>(stored[0]) == first && names_equal(name, stored)) return i;
  }
  return -1;
}

const char* predefined_name(int index) {
  if (!valid_predefined(index)) return "";
  return predefined_names + predefined_variables[index].name_offset;
}

const char* predefined_string(int index) {
  if (!valid_predefined(index) || predefined_variables[index].type != ITEM_STRING) return "";
  return predefined_strings + predefined_variables[index].value.string_offset;
}

// Returns -1 for a bad index or a numeric variable. Longer text is cut to
// predefined_string_slot_size − 1 characters so the terminator always fits in the slot.
int set_predefined_string(int index, std::string_view text) {
  if (!valid_predefined(index) || predefined_variables[index].type != ITEM_STRING) return -1;
  char* slot = predefined_strings + predefined_variables[index].value.string_offset;
  std::size_t length = text.size() < predefined_string_slot_size - 1 ? text.size()
                                                                      : predefined_string_slot_size - 1;
  std::memcpy(slot, text.data(), length);
  slot[length] = '\0';
  return 0;
}

// Returns -1 for a bad index or a string variable; it never converts between the two types.
int set_predefined_double(int index, double value) {
  if (!valid_predefined(index) || predefined_variables[index].type != ITEM_DOUBLE) return -1;
  predefined_variables[index].value.number = value;
  return 0;
}

// ---------------------------------------------------------------- name tokens

namespace {

// Any negative result (not found) becomes -1; other tokens fit in int8 because of the
// static_assert that follows.
std::int8_t small_token(int token) { return static_cast<std::int8_t>(token < 0 ? -1 : token); }

}  // namespace

static_assert(max_keyword_records <= 128 && PREDEFINED_CAPACITY <= 128, "name_tokens holds tokens in int8");

// A name is looked up in every table independently, so it may carry several tokens at once.
// "input" gets statement 18 and function 31, with -1 in the other fields. The logical field
// depends on fill_operator_tables, and the other keyword fields on fill_keyword_tables.
name_tokens lookup_name_tokens(std::string_view name) {
  name_tokens tokens;
  tokens.logical = small_token(keyword_lookup(logical_operators, name));
  tokens.command = small_token(keyword_lookup(command_keywords, name));
  tokens.statement = small_token(keyword_lookup(statement_keywords, name));
  tokens.predefined = small_token(find_predefined_variable(name));
  tokens.function = small_token(keyword_lookup(function_keywords, name));
  tokens.special_name = small_token(keyword_lookup(special_name_keywords, name));
  return tokens;
}
