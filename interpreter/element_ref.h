// Arrays and elements a statement found in the tables before it evaluates
// something that may run user code. A user function in its GOSUB form runs
// whole statements in the middle of an expression (ERASE, DIM, SORT, SHAPE
// CHAROUTLINE): what was found before may then be freed, moved or replaced
// by another array. A reference keeps what is needed to find it again by
// its array's name (ERASE moves table entries but never array names, so the
// name's offset still holds) when the tables' generation has moved; while
// the generation holds it costs one comparison.
#pragma once
#include <cstdint>

#include "interpreter/tables.h"

// A whole array, as found.
struct array_ref {
  const array_entry* array = nullptr;  // null: no array was found
  std::uint32_t type = 0;              // its element type
  std::uint32_t name_offset = 0;
  std::uint64_t generation = 0;
};

// An element, as found: its array's entry then (name, type, sizes, block)
// and its slot in that block.
struct element_ref {
  bool active = false;  // false: no element (a variable, nothing found)
  array_entry shape{};
  value_slot* slot = nullptr;
  std::uint64_t generation = 0;
};

// The reference to array (null gives an inactive one).
inline array_ref take_array_ref(const array_entry* array) {
  array_ref r;
  if (!array) return r;
  r.array = array;
  r.type = array->type;
  r.name_offset = array->name_offset;
  r.generation = tables().generation;
  return r;
}

// The array of the name now: the same entry while the generation holds,
// else the array found by the name (null when there is none).
const array_entry* array_now(const array_ref& r);
inline const array_entry* array_ref_now(const array_ref& r) {
  return r.generation == tables().generation ? r.array : array_now(r);
}

// The reference to the element at slot of array, or an inactive one when
// slot is no element of array (a simple variable, nothing found).
inline element_ref take_element_ref(const array_entry* array, value_slot* slot) {
  element_ref e;
  const program_tables& t = tables();
  if (!array || !slot || array < t.array_table || array >= t.array_table + t.array_count || !array->data ||
      slot < array->data || slot >= array->data + array_element_count(*array))
    return e;
  e.active = true;
  e.shape = *array;
  e.slot = slot;
  e.generation = t.generation;
  return e;
}

// The element's slot now: the same slot while the generation holds; else the
// element of the same subscripts in the array of that name as it stands,
// when it has the same type and number of dimensions and the subscripts
// fit. Null when it is gone or no longer fits (report "Subscript out of
// range or invalid."); *array (when given) := the array it is in now, when
// that is another entry.
value_slot* element_now(const element_ref& e, const array_entry** array);
inline value_slot* element_ref_now(const element_ref& e, const array_entry** array = nullptr) {
  if (!e.active) return nullptr;
  if (e.generation == tables().generation) return e.slot;
  return element_now(e, array);
}

// The index of the array whose name is stored at name_offset of the array
// names, or -1 when no array has that name now.
int array_named_at(std::uint32_t name_offset);
