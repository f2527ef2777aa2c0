// The error codes the long-number kernels report through
// long_host_report_error, by name. Each name and number is the interpreter's
// own for the same message (interpreter/errors.h, err_...); the names live in
// namespace long_errors so that a file may include both headers, and
// interpreter/long_bridge.cpp checks at compile time that every number here
// agrees with the interpreter's.
#pragma once

// X(name, code) for each code a kernel reports.
#define LONG_ERROR_CODES(X)                          \
  X(err_power_or_root_error_result, 20)              \
  X(err_could_not_convert_number, 99)                \
  X(err_rizozira_output_buffer_too_small, 147)       \
  X(err_more_than_one_decimal_point, 148)            \
  X(err_invalid_character_in_number_string, 149)     \
  X(err_number_string_contained_no_digits, 150)      \
  X(err_exponent_out_range, 151)                     \
  X(err_invalid_floating_point_length, 154)          \
  X(err_invalid_parameter, 156)                      \
  X(err_output_array_too_small_for, 158)             \
  X(err_rizozira_memory_allocation_failed, 159)      \
  X(err_rizozira_operation_only_valid_in_162, 162)   \
  X(err_number_too_large_to_convert, 164)            \
  X(err_attempt_to_divide_by_zero_166, 166)          \
  X(err_rizozira_square_root_internal_error, 167)    \
  X(err_rizozira_e_x_x_3, 168)                       \
  X(err_rizozira_e_x_x_too, 169)                     \
  X(err_rizozira_10_x_x_too, 170)                    \
  X(err_unable_to_allocate_storage_for_171, 171)     \
  X(err_not_enough_storage_for_temporary, 172)       \
  X(err_unable_to_allocate_storage_for_173, 173)     \
  X(err_not_enough_storage_for_long, 174)            \
  X(err_factorial_number_out_range, 186)             \
  X(err_factorial_overflow, 187)                     \
  X(err_take_square_root_negative_number, 199)       \
  X(err_take_logarithm_negative_number, 209)         \
  X(err_take_logarithm_zero, 210)                    \
  X(err_integer_part_hex_number_too, 269)            \
  X(err_invalid_character_in_hex_string, 271)

namespace long_errors {
#define LONG_ERROR_CONSTANT(name, code) inline constexpr int name = code;
LONG_ERROR_CODES(LONG_ERROR_CONSTANT)
#undef LONG_ERROR_CONSTANT
}  // namespace long_errors
