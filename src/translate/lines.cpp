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

char32_t CodePointAfter(std::string_view s, std::size_t at) {
  if (at >= s.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || at + extra >= s.size()) return 0;
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  return cp;
}

char32_t CodePointBefore(std::string_view s, std::size_t end) {
  if (end == 0 || end > s.size()) return 0;
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
    --start;
  return CodePointAfter(s, start);
}

std::size_t Utf16Units(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace talvo
