// The number and angle modes: LONG ALL, INTEGER or FLOAT, the long
// conversion options (DEBUG OLDCONVERT, DEBUG TIMER CONVERT), DEGREES or
// RADIANS. They change only through the setters below, and every setter that
// changes one moves the modes' generation, which remembered work is made
// under (a literal read as a double under FLOAT is a long under LONG ALL).
// Readers get a const view through number_modes().
#pragma once
#include <cstdint>

struct number_modes_state {
  std::int32_t long_all_mode = 0;     // LONG ALL: every number and new variable is a long number
  std::int32_t integer_mode = 0;      // 1 under INTEGER, 0 under FLOAT
  std::int32_t long_old_convert = 0;  // DEBUG OLDCONVERT: the old text-to-long conversion
  std::int32_t convert_timed = 0;     // DEBUG TIMER CONVERT: conversions are timed
  std::int32_t degrees_mode = 0;      // angle unit of SIN, COS, ...: 1 degrees, 0 radians
  std::uint64_t generation = 1;       // moves with every change above
};

namespace number_modes_detail {
extern number_modes_state state;
}

inline const number_modes_state& number_modes() { return number_modes_detail::state; }

void set_long_all_mode(int on);
void set_integer_mode(int on);
void set_long_old_convert(int on);
void set_convert_timed(int on);
void set_degrees_mode(int on);
// FLOAT (with or without a precision): INTEGER ends, and what was computed
// under the old precision is not used again.
void set_float_mode();
