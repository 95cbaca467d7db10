// The two answer parsers on the platform's real script engine: real answer shapes, the
// failure cases, and hostile answers that must run nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/services.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {
namespace {

struct ParserCase {
  const char* name;
  std::string answer;    // UTF-8
  std::string expected;  // UTF-8; "=" means the whole answer
};

std::ostream& operator<<(std::ostream& os, const ParserCase& c) {
  return os << c.name;
}

const ParserCase kGoogleCases[] = {
    {"PiecesJoined", R"([[["A"],[""],["B"]]])", "AB"},
    {"Dictionary", R"([[["A"],[""],["B"]],[["noun",["x","y"]],["verb",["z"]]]])",
     "AB\r\n[noun]: x; y; \r\n[verb]: z; "},
    {"RealSentenceWithElisions",
     R"([[["你好吗？","How are you?",,,1],["好，谢谢。","Fine, thank you.",,,3],["你呢？","And you?",,,1],[,,"Ni hao ma? Hao, xiexie. Ni ne?"]],,"en",,,[["How are you?",,[["你好吗？",1000,true,false]],[[0,12]],"How are you?",0,0]],0.46840021,,[["en"],,[0.46840021],["en"]]])",
     "你好吗？好，谢谢。你呢？"},
    {"RealShortAnswer", R"([[["你好吗？","How are you?",,,1]],,"en"])", "你好吗？"},
    {"RealWordWithDictionary",
     R"([[["中国","china",null,null,2],[null,null,"Zhōngguó","ˈCHīnə"]],[["名词",["瓷器","瓷"],[["瓷器",["porcelain","china","chinaware"],null,0.013611027]],"china",1],["形容词",["瓷的"],[["瓷的",["china"]]],"china",3]],"en",null,null])",
     "中国\r\n[名词]: 瓷器; 瓷; \r\n[形容词]: 瓷的; "},
    {"EmptyFirstPieceNoDictionary", R"([[[]]])", "="},
    {"AllPiecesEmpty", R"([[[""],[null]]])", "="},
    {"EmptyFirstPieceWithDictionary", R"([[[]],[["noun",["x"]]]])", "\r\n[noun]: x; "},
    {"NullPiece", R"([[["A"],null]])", ""},
    {"NullFirstPiece", R"([[null]])", ""},
    {"MissingFirstPiece", R"([[]])", ""},
    {"NullList", R"([null])", ""},
    {"EntryWithoutTerms", R"([[["A"]],[["noun"]]])", ""},
    {"EscapesInStrings", R"([[["a\"b\\c\x3c\u4e2d\n"]]])", "a\"b\\c<中\n"},
    {"EscapedQuotesStayInside", R"([[["\"],pwned=1,[\""]]])", R"("],pwned=1,[")"},
    {"NumbersAndLiterals", R"([[["x",1.5e3,-2,true,false,null,{"k":[1,2]}]]])", "x"},
    {"SignedNumbers", R"([[["x",-1,1e-5,2E+3,-0.5, -7 ,{"k":-1}]]])", "x"},
    {"ConcatenatedStrings", R"([[["a"+"b"]]])", ""},
    {"SubtractedNumbers", R"([[["A",1-2]]])", ""},
    {"SignBeforeAString", R"([[[+"1"]]])", ""},
    {"Empty", "", ""},
    {"Error", "error", ""},
    {"HtmlPage", "<html><body>unusual traffic</body></html>", ""},
    {"TruncatedJson", R"([[["A","B")", ""},
    // Loop counts come from real arrays only, not from a "length" the answer chose.
    {"LengthOfAnObject", R"([[["a"]],[["x",{"length":1e8}]]])", "a\r\n[x]: "},
    {"LengthOfTheEntries", R"([[["a"]],{"length":1e8}])", "a"},
    {"LengthOfThePieces", R"([{"0":["a"],"length":1e8}])", R"([{"0":["a"],"length":1e8}])"},
};

const ParserCase kIcibaCases[] = {
    {"DstWins", R"({"data":[{"dst":"D"}],"content":{"out":"O"}})", "D"},
    {"EmptyDstGivesOut", R"({"data":[{"dst":""}],"content":{"out":"O"}})", "O"},
    {"FirstBrOnly", R"({"content":{"out":"a<br/>b<br/>"}})", "ab<br/>"},
    {"RealSentence",
     R"({"status":1,"content":{"from":"en","to":"zh","vendor":"ciba","out":" 你好，世界<br/>","ciba_use":"以上结果来自机器翻译。","ciba_out":"","err_no":0}})",
     " 你好，世界"},
    {"RealWord",
     R"({"status":0,"content":{"ph_en":"hə'ləʊ","ph_am":"həˈloʊ","ph_en_mp3":"","word_mean":["int. 哈喽，喂;你好，您好;表示问候;打招呼;","n. “喂”的招呼声或问候声;","vi. 喊“喂”;"]}})",
     "int. 哈喽，喂;你好，您好;表示问候;打招呼;\r\nn. “喂”的招呼声或问候声;\r\nvi. 喊“喂”;"},
    {"OneMeaning", R"({"status":0,"content":{"word_mean":["int. 哈喽，喂;你好;"]}})",
     "int. 哈喽，喂;你好;"},
    {"TwoMeanings", R"({"content":{"word_mean":["x","y"]}})", "x\r\ny"},
    {"TwoEmptyMeanings", R"({"content":{"word_mean":["",""]}})", "\r\n"},
    {"NoMeanings", R"({"content":{"word_mean":[]}})", "="},
    {"OneEmptyMeaning", R"({"content":{"word_mean":[""]}})", "="},
    {"DataWithoutFirstElement", R"({"data":[],"content":{"out":"O"}})", ""},
    {"NoContent", R"({"status":1})", ""},
    {"LengthOfAnObject", R"({"content":{"word_mean":{"length":1e8}}})",
     R"({"content":{"word_mean":{"length":1e8}}})"},
    {"ContentWithoutOutOrMeanings", R"({"content":{}})", ""},
    {"Empty", "", ""},
    {"Error", "error", ""},
    {"HtmlPage", "<html><body>404</body></html>", ""},
    {"TruncatedJson", R"({"content":{"out":"O")", ""},
    {"ConcatenatedStrings", R"({"content":{"out":"a"+"b"}})", ""},
};

// Answers that would run code if they reached eval. Each tries to set the global "pwned".
const char* const kHostileAnswers[] = {
    R"((function(){pwned=1;return [[["A"]]];})())",
    R"(pwned=1,[[["A"]]])",
    R"([[["A"]]];pwned=1)",
    R"([[["a"+(pwned=1)+"b"]]])",
    R"({"content":{"out":"a"+(pwned=1)+"b"}})",
    R"([[["a"]]][0]["constructor"]["constructor"]("pwned=1")())",
    R"([0]["constructor"]["constructor"]("pwned=1")())",
    R"({"a":1}.constructor.constructor("pwned=1")())",
    R"(while(1){})",
    R"([[['A']]].concat(pwned=1))",
    R"([[["a\\"],pwned=1,["\\"]]])",
    "[[[\"A\"]]]\n/pwned=1/",
};

std::string Probe(const char* parserScript) {
  // Reports the parser's result and whether anything the answer holds ran.
  return std::string(parserScript) +
         "\nfunction probe(a) {"
         "  var r;"
         "  try { r = Parser(a); } catch (e) { r = 'threw'; }"
         "  return typeof pwned + '|' + r;"
         "}";
}

class GoogleParser : public ::testing::TestWithParam<ParserCase> {};
class IcibaParser : public ::testing::TestWithParam<ParserCase> {};

void ExpectParsed(const char* script, const ParserCase& c) {
  auto engine = testing::RealScriptEngine();
  const Text answer = FromUtf8(c.answer);
  const Text expected = c.expected == "=" ? answer : FromUtf8(c.expected);
  EXPECT_EQ(RunScript(*engine, script, "Parser", answer), expected);
}

TEST_P(GoogleParser, Result) {
  ExpectParsed(GoogleParserScript, GetParam());
}
TEST_P(IcibaParser, Result) {
  ExpectParsed(IcibaParserScript, GetParam());
}

auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Table, GoogleParser, ::testing::ValuesIn(kGoogleCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Table, IcibaParser, ::testing::ValuesIn(kIcibaCases), CaseName);

TEST(Parsers, HostileAnswersRunNothing) {
  auto engine = testing::RealScriptEngine();
  const std::string google = Probe(GoogleParserScript), iciba = Probe(IcibaParserScript);
  for (const char* answer : kHostileAnswers) {
    EXPECT_EQ(RunScript(*engine, google, "probe", answer), "undefined|") << answer;
    EXPECT_EQ(RunScript(*engine, iciba, "probe", answer), "undefined|") << answer;
  }
}

TEST(Parsers, DeepButBoundedNestingIsRead) {
  auto engine = testing::RealScriptEngine();
  // An ignored member nested 900 levels deep is still a literal; 1200 levels are refused.
  const auto answer = [](int depth) {
    return R"([[["A"]],null,)" + std::string(depth, '[') + std::string(depth, ']') + "]";
  };
  EXPECT_EQ(RunScript(*engine, GoogleParserScript, "Parser", answer(900)), "A");
  EXPECT_EQ(RunScript(*engine, GoogleParserScript, "Parser", answer(1200)), "");
}

}  // namespace
}  // namespace talvo
