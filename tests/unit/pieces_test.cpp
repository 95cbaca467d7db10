// A long copy in several requests of one door, and the results put back in order.
#include "translate/pieces.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

std::vector<std::string> Texts(const std::vector<Piece>& pieces) {
  std::vector<std::string> texts;
  for (const Piece& piece : pieces) texts.push_back(piece.text);
  return texts;
}

TEST(Pieces, CutBetweenUnitsAndALongUnitBetweenSentences) {
  // Fits: one piece, the text as it is.
  EXPECT_EQ(Texts(CutIntoPieces("a\n\nb", {2, 0})), (std::vector<std::string>{"a\n\nb"}));
  // Two items a request: cut between units, the blank lines stand between the pieces.
  const auto byItems = CutIntoPieces("a\nb\n\n\nc", {2, 0});
  EXPECT_EQ(Texts(byItems), (std::vector<std::string>{"a\nb", "c"}));
  EXPECT_EQ(byItems[1].before, "\n\n\n");
  // Characters: a unit longer than a request is cut after a sentence, else at a space.
  const auto bySize = CutIntoPieces("One two. Three four five.\nsix", {0, 12});
  EXPECT_EQ(Texts(bySize), (std::vector<std::string>{"One two.", "Three four", "five.\nsix"}));
  EXPECT_EQ(bySize[1].before, "");
  EXPECT_EQ(bySize[2].before, "");
  // Characters are counted as the services count them, in UTF-16 units.
  EXPECT_EQ(Texts(CutIntoPieces("\u4e2d\u6587\u3002\u82f1\u6587", {0, 3})),
            (std::vector<std::string>{"\u4e2d\u6587\u3002", "\u82f1\u6587"}));
  // No text: one piece that no door will take.
  EXPECT_EQ(CutIntoPieces(" \n ", {1, 1}).size(), 1u);
}

TEST(Pieces, NoPieceIsEverEmpty) {
  const std::string cjk3000 = [] {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "\u4e2d";
    return text;
  }();
  const struct {
    const char* what;
    std::string text;
    PieceLimits limits;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a sentence end and two spaces before a unit with no sentence end and no space",
       "Note.  " + cjk3000 + "\u6587",
       {50, 3000},
       {"Note.", cjk3000, "\u6587"}},
      {"spaces before and after a unit too long for a request",
       "   One two. Three.   ",
       {0, 9},
       {"One two.", "Three."}},
      {"runs of spaces between words", "aaaa     bbbb     cccc", {0, 6}, {"aaaa", "bbbb", "cccc"}},
      {"no space at all: cut between characters", "abcdefgh", {0, 3}, {"abc", "def", "gh"}},
      {"a character outside the BMP counts two and is never split",
       "\U0001F600\U0001F600\U0001F600",
       {0, 3},
       {"\U0001F600", "\U0001F600", "\U0001F600"}},
      {"Chinese cut after its sentence end",
       "\u4e2d\u6587\u3002 \u82f1\u6587",
       {0, 4},
       {"\u4e2d\u6587\u3002", "\u82f1\u6587"}},
  };
  for (const auto& c : cases) {
    const std::vector<Piece> pieces = CutIntoPieces(c.text, c.limits);
    EXPECT_EQ(Texts(pieces), c.pieces) << c.what;
    for (const Piece& piece : pieces) EXPECT_FALSE(piece.text.empty()) << c.what;
  }
}

TEST(Pieces, TranslationsJoinedInTheShapeOfTheText) {
  const auto pieces = CutIntoPieces("One two. Three four.\n\nfive", {0, 10});
  ASSERT_EQ(Texts(pieces), (std::vector<std::string>{"One two.", "Three", "four.", "five"}));
  EXPECT_EQ(JoinPieces(pieces, {"A.", "B", "C.", "D"}), "A. B C.\r\n\r\nD");
  // A unit of Chinese cut in two joins with nothing.
  EXPECT_EQ(JoinPieces(pieces, {"\u7532\u3002", "\u4e59", "\u4e19", "\u4e01"}),
            "\u7532\u3002\u4e59\u4e19\r\n\r\n\u4e01");
}

}  // namespace
}  // namespace talvo
