// The program's tables: simple variables, arrays, user-function definitions
// and FIELD definitions, with the generation that tells remembered work
// whether they still stand as they stood when it was done.
//
// Only tables.cpp writes them, and each of its writers moves the generation
// itself, so no change can forget to. Everyone else reads them through
// tables(), a const view (inline, as cheap as reading a global). Writing a
// value into a variable's or an element's slot is no change of the tables:
// variable_value() gives a variable's slot, an array's block is writable
// through its entry.
#pragma once
#include <cstdint>
#include <string_view>

#include "interpreter/variables.h"

struct user_function;
struct field_definition;

constexpr int user_function_capacity = 40;
constexpr int max_field_definitions = 40;

struct program_tables {
  // Simple variables.
  const variable_entry* variable_table = nullptr;
  std::uint32_t variable_count = 0;
  std::uint32_t variable_capacity = 0;
  const char* variable_names = nullptr;
  std::uint32_t variable_names_used = 0;
  std::uint32_t variable_names_size = 0;
  // Arrays.
  const array_entry* array_table = nullptr;
  std::uint32_t array_count = 0;
  std::uint32_t array_capacity = 0;
  const char* array_names = nullptr;
  std::uint32_t array_names_used = 0;
  std::uint32_t array_names_size = 0;
  // User-function definitions (DEF), in the order they were defined.
  const user_function* user_function_table[user_function_capacity] = {};
  int user_function_count = 0;
  // FIELD definitions, in the order they were made.
  const field_definition* field_table[max_field_definitions] = {};
  int field_count = 0;
  // Moves with every change above and with every change of the name tables
  // (keywords, predefined names).
  std::uint64_t generation = 1;
  // Moves with every change of the name tables only.
  std::uint32_t names_generation = 1;
};

namespace tables_detail {
extern program_tables state;
extern variable_entry* variable_store;  // the same block as state.variable_table
}  // namespace tables_detail

inline const program_tables& tables() { return tables_detail::state; }

// The value slot of variable index (a value, not a change of the tables).
inline value_slot& variable_value(std::uint32_t index) { return tables_detail::variable_store[index].value; }
// The array entry at index, or null when there is none.
inline const array_entry* array_at(int index) {
  const program_tables& t = tables();
  return index >= 0 && static_cast<std::uint32_t>(index) < t.array_count ? &t.array_table[index] : nullptr;
}

// ---- the writers (each moves the generation)

// Enters variable name of type (2, 3 or 14), its value zero; the caller has
// checked the room (variable_count < capacity, the name fits). Returns its slot.
value_slot* tables_add_variable(std::string_view name, std::uint32_t type);
// Enters array name of type with count dimensions of sizes and its
// zero-filled block data; the caller has checked the room.
void tables_add_array(std::string_view name, std::uint32_t type, int count, const std::uint32_t* sizes,
                      value_slot* data);
// Gives array index the block data of count dimensions of sizes in place of
// its own, which is freed (its long elements released).
void tables_replace_array_block(int index, value_slot* data, int count, const std::uint32_t* sizes);
// ERASE: removes every array named exactly name (the arrays behind close the
// gap); returns how many went.
int tables_erase_arrays_named(const char* name);
// Empties the variable and array tables (CLEAR, NEW, RUN).
void tables_clear_variables();
// Appends definition f (the caller has checked the room and the name).
void tables_add_function(user_function* f);
// Frees every definition and empties the function table.
void tables_clear_functions();
// Appends FIELD definition d (the caller has checked the room).
void tables_add_field(field_definition* d);
// Frees every FIELD definition.
void tables_clear_fields();
// FIELD definition (one of the table's) on a string variable keeps slot,
// found for its variable, until the variables are cleared.
void tables_note_field_slot(const field_definition* definition, value_slot* slot);
// A FIELD on a string variable forgets its slot (the variables were cleared).
void tables_forget_field_slots();
// The keyword or predefined-name tables were filled anew.
void tables_names_changed();
// The stores of the tables, allocated once at start-up from the size
// settings; each returns 0 or the report of its store's error (188, 1, 189, 2).
int allocate_variable_table(std::uint32_t entries);
int allocate_variable_names(std::uint32_t bytes);
int allocate_array_table(std::uint32_t entries);
int allocate_array_names(std::uint32_t bytes);
