// Arrays and elements found again by name: see element_ref.h.
#include "interpreter/element_ref.h"

// An offset beyond the used part of the names gives -1. Otherwise the name text stored there is
// looked up.
int array_named_at(std::uint32_t name_offset) {
  const program_tables& t = tables();
  if (name_offset >= t.array_names_used) return -1;
  return find_array(t.array_names + name_offset);
}

const array_entry* array_now(const array_ref& r) {
  if (!r.array) return nullptr;
  return array_at(array_named_at(r.name_offset));
}

// Splits the old flat offset into subscripts, last dimension first, and rebuilds the offset with
// the new sizes. For example, slot 7 of a 3x4 array is (1,3), and in a 2x5 array it becomes 3 + 1
// * 5 = 8.
value_slot* element_now(const element_ref& e, const array_entry** array) {
  const array_entry* now = array_at(array_named_at(e.shape.name_offset));
  const array_entry& was = e.shape;
  if (!now || !now->data || now->type != was.type || now->dimension_count != was.dimension_count) return nullptr;
  // The subscripts from the old shape, placed in the new one.
  std::size_t rest = static_cast<std::size_t>(e.slot - was.data), index = 0, stride = 1;
  for (int k = static_cast<int>(was.dimension_count) - 1; k >= 0; --k) {
    const std::size_t old_size = was.dimension_sizes[k];
    const std::size_t subscript = old_size ? rest % old_size : 0;
    rest = old_size ? rest / old_size : 0;
    if (subscript >= now->dimension_sizes[k]) return nullptr;
    index += subscript * stride;
    stride *= now->dimension_sizes[k];
  }
  if (array) *array = now;
  return now->data + index;
}
