#include "translate/lines.h"

namespace talvo {

namespace {

bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t\f\v\r") == std::string_view::npos;
}

}  // namespace

Lines SplitLines(std::string_view utf8) {
  Lines lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = utf8.find('\n', start);
    std::string_view line = utf8.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!Blank(line)) lines.sent.push_back(lines.all.size());
    lines.all.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> JoinTranslatedLines(const Lines& lines,
                                               const std::vector<std::string>& translations) {
  if (translations.size() != lines.sent.size()) return std::nullopt;
  std::vector<const std::string*> out(lines.all.size(), nullptr);
  for (std::size_t i = 0; i < translations.size(); ++i) {
    if (translations[i].empty()) return std::nullopt;
    out[lines.sent[i]] = &translations[i];
  }
  std::string joined;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) joined += "\r\n";
    if (out[i]) joined += *out[i];
  }
  return joined;
}

}  // namespace talvo
