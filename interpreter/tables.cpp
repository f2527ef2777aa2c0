// The program's tables and their one writer: every change to the variable,
// array, user-function and FIELD tables (and the name tables' generation) is
// a function here, and each moves the generation itself.
#include "interpreter/tables.h"

#include <cstdlib>
#include <cstring>

#include "interpreter/files.h"
#include "interpreter/keywords.h"
#include "interpreter/folded_names.h"
#include "interpreter/user_functions.h"

namespace tables_detail {
program_tables state;
variable_entry* variable_store = nullptr;
}  // namespace tables_detail

using tables_detail::state;
using tables_detail::variable_store;

namespace {

// The writable blocks behind the const view.
array_entry* array_store = nullptr;
char* variable_name_store = nullptr;
char* array_name_store = nullptr;
// The FIELD definitions behind the const view (the same pointers, owned here).
field_definition* field_store[max_field_definitions] = {};

void changed() { ++state.generation; }

// A hash index over a name table: name (case folded) -> the index of the
// first entry of that name. Open addressing with linear probing in a fixed
// block, at most half full; a larger table is searched linearly. The index
// records how many entries it holds: when the table's count has moved behind
// its back (CLEAR empties it, ERASE closes a gap) it is rebuilt from the table
// before use, so its answers are always the table's own.
class name_index {
 public:
  static constexpr std::uint32_t slot_count = 4096;  // a power of two
  static constexpr std::uint32_t max_entries = slot_count / 2;

  // Index of the first entry called name among count entries, or -1.
  template <typename NameOf>
  int find(std::string_view name, std::uint32_t count, NameOf name_of) {
    if (count > max_entries) {
      for (std::uint32_t i = 0; i < count; ++i)
        if (names_equal(name, name_of(i))) return static_cast<int>(i);
      return -1;
    }
    sync(count, name_of);
    return probe(name, name_of);
  }
  // Records entry `index`, the table's new last entry.
  template <typename NameOf>
  void added(std::uint32_t index, NameOf name_of) {
    if (index + 1 > max_entries) return;  // searched linearly from now on
    sync(index, name_of);
    if (probe(name_of(index), name_of) < 0) place(name_of(index), index);
    held_ = index + 1;
  }
  void clear() {
    for (std::int32_t& slot : slots_) slot = -1;
    held_ = 0;
  }

 private:
  static constexpr std::uint32_t mask = slot_count - 1;
  std::int32_t slots_[slot_count];
  std::uint32_t held_ = ~0u;  // never equal to a count: the first use clears the slots

  static std::uint32_t hash(std::string_view name) { return folded_name_hash(name); }
  template <typename NameOf>
  int probe(std::string_view name, NameOf name_of) const {
    for (std::uint32_t h = hash(name) & mask;; h = (h + 1) & mask) {
      std::int32_t entry = slots_[h];
      if (entry < 0) return -1;
      if (names_equal(name, name_of(static_cast<std::uint32_t>(entry)))) return entry;
    }
  }
  void place(std::string_view name, std::uint32_t index) {
    std::uint32_t h = hash(name) & mask;
    while (slots_[h] >= 0) h = (h + 1) & mask;
    slots_[h] = static_cast<std::int32_t>(index);
  }
  // Rebuilds the index from the first count entries when it holds another count.
  template <typename NameOf>
  void sync(std::uint32_t count, NameOf name_of) {
    if (held_ == count) return;
    clear();
    for (std::uint32_t i = 0; i < count; ++i)
      if (probe(name_of(i), name_of) < 0) place(name_of(i), i);  // the first of a name wins
    held_ = count;
  }
};

name_index variable_index;
name_index array_index;

const char* variable_name_at(std::uint32_t i) { return variable_name(state.variable_table[i]); }
const char* array_name_at(std::uint32_t i) { return array_name(state.array_table[i]); }

// Copies name, NUL-terminated, into a name store at used; returns its offset.
std::uint32_t store_name(char* names, std::uint32_t& used, std::string_view name) {
  const std::uint32_t offset = used;
  std::memcpy(names + used, name.data(), name.size());
  names[used + name.size()] = '\0';
  used += static_cast<std::uint32_t>(name.size()) + 1;
  return offset;
}

}  // namespace

// ---------------------------------------------------------------- the stores

int allocate_variable_table(std::uint32_t entries) {
  changed();
  state.variable_count = 0;
  variable_index.clear();
  int r = allocate_store(variable_store, entries, state.variable_capacity, 188);
  state.variable_table = variable_store;
  return r;
}

int allocate_variable_names(std::uint32_t bytes) {
  state.variable_names_used = 0;
  int r = allocate_store(variable_name_store, bytes, state.variable_names_size, 1);
  state.variable_names = variable_name_store;
  return r;
}

int allocate_array_table(std::uint32_t entries) {
  changed();
  state.array_count = 0;
  array_index.clear();
  int r = allocate_store(array_store, entries, state.array_capacity, 189);
  state.array_table = array_store;
  return r;
}

int allocate_array_names(std::uint32_t bytes) {
  state.array_names_used = 0;
  int r = allocate_store(array_name_store, bytes, state.array_names_size, 2);
  state.array_names = array_name_store;
  return r;
}

// ---------------------------------------------------------------- names

const char* variable_name(const variable_entry& entry) {
  if (!state.variable_names || entry.name_offset >= state.variable_names_size) return "";
  return state.variable_names + entry.name_offset;
}

const char* array_name(const array_entry& entry) {
  if (!state.array_names || entry.name_offset >= state.array_names_size) return "";
  return state.array_names + entry.name_offset;
}

int find_variable(std::string_view name) {
  if (name.empty()) return -1;
  return variable_index.find(name, state.variable_count, variable_name_at);
}

int find_array(std::string_view name) {
  if (name.empty()) return -1;
  return array_index.find(name, state.array_count, array_name_at);
}

// ---------------------------------------------------------------- variables and arrays

value_slot* tables_add_variable(std::string_view name, std::uint32_t type) {
  variable_entry& entry = variable_store[state.variable_count];
  entry.name_offset = store_name(variable_name_store, state.variable_names_used, name);
  entry.type = type;
  entry.value.bits = 0;  // 0.0, the empty string, or an unassigned long
  variable_index.added(state.variable_count, variable_name_at);
  ++state.variable_count;
  changed();
  return &entry.value;
}

void tables_add_array(std::string_view name, std::uint32_t type, int count, const std::uint32_t* sizes,
                      value_slot* data) {
  array_entry& entry = array_store[state.array_count];
  entry = array_entry{};
  entry.name_offset = store_name(array_name_store, state.array_names_used, name);
  entry.type = type;
  entry.dimension_count = static_cast<std::uint32_t>(count);
  for (int k = 0; k < count; ++k) entry.dimension_sizes[k] = sizes[k];
  entry.data = data;
  array_index.added(state.array_count, array_name_at);
  ++state.array_count;
  changed();
}

namespace {
void free_block(array_entry& entry) {
  release_array_block(entry.type, entry.data, static_cast<int>(entry.dimension_count), entry.dimension_sizes);
  entry.data = nullptr;
}
}  // namespace

void tables_replace_array_block(int index, value_slot* data, int count, const std::uint32_t* sizes) {
  array_entry& entry = array_store[index];
  free_block(entry);
  entry.data = data;
  entry.dimension_count = static_cast<std::uint32_t>(count);
  for (int k = 0; k < count; ++k) entry.dimension_sizes[k] = sizes[k];
  changed();  // what was found of the old block (an element's slot) holds no more
}

int tables_erase_arrays_named(const char* name) {
  int erased = 0;
  std::uint32_t i = 0;
  while (i < state.array_count) {
    // ERASE compares names exactly, unlike every other name lookup.
    if (std::strcmp(array_name(array_store[i]), name) != 0) {
      ++i;
      continue;
    }
    free_block(array_store[i]);
    std::memmove(&array_store[i], &array_store[i + 1], (state.array_count - i - 1) * sizeof(array_entry));
    --state.array_count;
    ++erased;
  }
  // The arrays behind the erased ones moved down: what was found of where an
  // array stands is no longer true.
  if (erased > 0) changed();
  return erased;
}

void tables_clear_variables() {
  for (std::uint32_t i = 0; i < state.array_count; ++i) free_block(array_store[i]);
  state.array_count = 0;
  state.array_names_used = 0;
  array_index.clear();
  state.variable_count = 0;
  state.variable_names_used = 0;
  variable_index.clear();
  changed();
}

// ---------------------------------------------------------------- functions and FIELDs

void tables_add_function(user_function* f) {
  state.user_function_table[state.user_function_count++] = f;
  changed();
}

void tables_clear_functions() {
  for (int i = 0; i < state.user_function_count; ++i) {
    delete state.user_function_table[i];
    state.user_function_table[i] = nullptr;
  }
  state.user_function_count = 0;
  changed();
}

void tables_add_field(field_definition* d) {
  field_store[state.field_count] = d;
  state.field_table[state.field_count++] = d;
  changed();
}

void tables_clear_fields() {
  for (int i = 0; i < max_field_definitions; ++i) {
    delete field_store[i];
    field_store[i] = nullptr;
    state.field_table[i] = nullptr;
  }
  state.field_count = 0;
  changed();
}

void tables_note_field_slot(const field_definition* definition, value_slot* slot) {
  for (int i = 0; i < state.field_count; ++i) {
    if (state.field_table[i] != definition) continue;
    field_store[i]->string_slot = slot;
    changed();
    return;
  }
}

void tables_forget_field_slots() {
  for (field_definition* definition : field_store)
    if (definition && definition->file_number == -1) definition->string_slot = nullptr;
  changed();
}

void tables_names_changed() {
  ++state.names_generation;
  changed();
}
