// Code a copy fences off: Markdown's code fences, C comments, Python's strings in triple
// quotes. The lines inside stay as they were copied.
#pragma once

#include <vector>

#include "text/reflow_lines.h"

namespace talvo::reflow {

// Marks the lines that are fences or lie between them, a copy that starts inside a comment
// or a documentation string included.
void MarkFences(std::vector<Line>& lines);

}  // namespace talvo::reflow
