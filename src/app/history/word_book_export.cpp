#include "app/history/word_book_export.h"

namespace talvo::history {

namespace {

// One Anki field: HTML (the file says so), lines joined by <br>, no tab or line break left.
std::string AnkiField(const std::string& text) {
  std::string field;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      field += "<br>";
    } else if (c == '\n') {
      field += "<br>";
    } else if (c == '\t') {
      field += ' ';
    } else if (c == '&') {
      field += "&amp;";
    } else if (c == '<') {
      field += "&lt;";
    } else if (c == '>') {
      field += "&gt;";
    } else {
      field += c;
    }
  }
  return field;
}

std::string Back(const Entry& entry, const char* lineBreak) {
  std::string back;
  for (const EngineResult& result : entry.results) {
    if (!back.empty()) back += lineBreak;
    back += result.heading + lineBreak + result.text;
  }
  if (!entry.note.empty()) back += lineBreak + entry.note;
  return back;
}

std::string CsvField(const std::string& text) {
  std::string field = "\"";
  for (const char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

std::string AnkiText(const std::vector<Entry>& words) {
  // Anki reads these header lines as the file's settings.
  std::string out = "#separator:tab\n#html:true\n";
  for (const Entry& entry : words)
    out += AnkiField(entry.source) + "\t" + AnkiField(Back(entry, "\n")) + "\n";
  return out;
}

std::string SpreadsheetCsv(const std::vector<Entry>& words,
                           const std::function<std::string(std::int64_t ms)>& formatTime) {
  // The byte-order mark, then the columns' names.
  std::string out =
      "\xEF\xBB\xBF"
      "原文,译文,备注,加入时间\r\n";
  for (const Entry& entry : words) {
    std::string translations;
    for (const EngineResult& result : entry.results) {
      if (!translations.empty()) translations += "\r\n";
      translations += result.heading + "\r\n" + result.text;
    }
    out += CsvField(entry.source) + "," + CsvField(translations) + "," + CsvField(entry.note) +
           "," + CsvField(formatTime ? formatTime(entry.bookAt) : std::string()) + "\r\n";
  }
  return out;
}

}  // namespace talvo::history
