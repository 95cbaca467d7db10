#include "translate/iciba_signed.h"

#include "translate/percent.h"
#include "translate/script_host.h"
#include "translate/scripts.h"

namespace talvo {

namespace {

constexpr char kSignPrefix[] = "6key_web_new_fanyi6dVjYLFyzfkFkk";
constexpr char kSignKey[] = "L4fBtD5fLC9FQw22";
constexpr char kAnswerKey[] = "aahc3TfyfCEmER33";

}  // namespace

std::optional<std::string> IcibaSign(Crypto& crypto, std::string_view trimmedUtf8) {
  const auto digest = crypto.Md5(std::string(kSignPrefix) + std::string(trimmedUtf8));
  if (!digest || digest->size() != 16) return std::nullopt;
  const auto sealed = crypto.Aes128Ecb(true, kSignKey, LowerHex(*digest).substr(0, 16), true);
  if (!sealed) return std::nullopt;
  return crypto.Base64Encode(*sealed);
}

std::optional<std::string> IcibaDecrypt(Crypto& crypto, std::string_view base64) {
  if (base64.empty() || base64.size() > kIcibaContentMaxBytes) return std::nullopt;
  const auto sealed = crypto.Base64Decode(base64);
  if (!sealed || sealed->empty() || sealed->size() % 16 != 0) return std::nullopt;
  return crypto.Aes128Ecb(false, kAnswerKey, *sealed, true);
}

Text ReadIcibaSigned(ScriptEngine& scripts, Crypto& crypto, const Text& answer) {
  const Text content = RunScript(scripts, IcibaSignedScript, "Envelope", answer);
  const auto json = IcibaDecrypt(crypto, content);
  if (!json) return Text();
  return RunScript(scripts, IcibaSignedScript, "Parser", FromUtf8(*json));
}

}  // namespace talvo
