// Markdown source: a paragraph's lines are one paragraph however they end, as every
// renderer shows them.
#pragma once

#include <vector>

#include "text/reflow_joins.h"
#include "text/reflow_lines.h"

namespace talvo::reflow {

// A copy of Markdown source: blocks between blank lines and a sign only Markdown writes (a
// "## " heading, a code fence, a link "[text](target)" or "[text][name]", a link's
// definition "[name]: target").
bool MarkdownSource(const std::vector<Line>& lines);

// Whether B goes on with A's paragraph in Markdown source: anything but a new block (a
// heading, a list item, a fence, a table row, a quote of another depth, an HTML tag) after
// a line not ended by a hard break (two spaces, a backslash).
Verdict MarkdownJoins(const Line& a, const Line& b);

}  // namespace talvo::reflow
