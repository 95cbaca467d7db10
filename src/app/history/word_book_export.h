// The word book written out: for Anki (tab-separated, one note a line, HTML line breaks) and
// for spreadsheet programs (CSV in UTF-8 with a byte-order mark, so that Chinese opens right).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/history/history_store.h"

namespace talvo::history {

// Front: the text; back: each engine's result (phonetic symbols included) and the note.
std::string AnkiText(const std::vector<Entry>& words);
// Columns 原文, 译文, 备注, 加入时间 (local time as the caller formats it).
std::string SpreadsheetCsv(const std::vector<Entry>& words,
                           const std::function<std::string(std::int64_t ms)>& formatTime);

}  // namespace talvo::history
