// The one writer of the number and angle modes.
#include "rizozira/number_modes.h"

namespace number_modes_detail {
number_modes_state state;
}

namespace {
// Any nonzero on is stored as 1, so repeated calls with different true values count as no change.
// The generation moves only when the stored value really changes, so setting a mode that is
// already in force keeps work remembered under the current generation usable.
void set(std::int32_t number_modes_state::*mode, int on) {
  number_modes_state& s = number_modes_detail::state;
  const std::int32_t value = on ? 1 : 0;
  if (s.*mode == value) return;
  s.*mode = value;
  ++s.generation;
}
}  // namespace

void set_long_all_mode(int on) { set(&number_modes_state::long_all_mode, on); }
void set_integer_mode(int on) { set(&number_modes_state::integer_mode, on); }
void set_long_old_convert(int on) { set(&number_modes_state::long_old_convert, on); }
void set_convert_timed(int on) { set(&number_modes_state::convert_timed, on); }
void set_degrees_mode(int on) { set(&number_modes_state::degrees_mode, on); }

// Unlike the other setters, this moves the generation even when integer_mode is already 0, because
// a FLOAT with a new precision must still make work done under the old precision stale.
void set_float_mode() {
  number_modes_detail::state.integer_mode = 0;
  ++number_modes_detail::state.generation;
}
