// The remembered road of the line loop: lines of the pre-scanned text whose
// end, number and first statement are known are entered without being read
// again (memo_lines.h).
#include "interpreter/memo_lines.h"


namespace line_memo_detail {

memo_table<line_record, 2048> line_records;

}  // namespace line_memo_detail

line_record* line_record_at(std::uint32_t offset) {
  using line_memo_detail::line_records;
  if (memo.off || offset >= memo.text_limit) return nullptr;
  const memo_key key = make_memo_key(memo.epoch, offset);
  if (line_record* known = line_records.find_text(key)) return known;
  const std::uint32_t end = line_end_offset(offset);
  if (end > memo.text_limit) return nullptr;
  line_record& record = line_records.store(key, memo_now());
  record = line_record{};
  record.end = end;
  return &record;
}
