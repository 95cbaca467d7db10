// libFuzzer target for the readers of the JSON doors: batchexecute's framing and records,
// its call payloads, translateHtml's and iciba's batch answers, HTML entities. None may
// crash, leak or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "translate/google_rpc.h"
#include "translate/html_text.h"
#include "translate/line_doors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const talvo::Lines lines = talvo::SplitLines("one\n\ntwo");
  talvo::ReadRpcAnswer(input);
  talvo::ReadRpcPayload(input);
  talvo::ReadPageTranslate(lines, input);
  talvo::ReadIcibaBatch(lines, input);
  talvo::DecodeHtmlEntities(input);
  talvo::RpcLines rpc(talvo::SplitLines(input));
  rpc.Read(input);
  return 0;
}
