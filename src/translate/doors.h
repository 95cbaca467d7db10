// A service's doors: the requests that reach one translation service, tried in order until
// one gives a translation. The text only ever goes to doors of the same service.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/http.h"
#include "translate/endpoint.h"
#include "translate/pieces.h"
#include "translate/translation.h"

namespace talvo {

// The hosts of one service; each door names the one it is on.
struct ServiceHosts {
  Endpoint api;    // where the old, specified door is
  Endpoint web;    // the service's current web door, where it differs
  Endpoint extra;  // a third host some later door is on
  Endpoint other;  // a fourth (Google's clients5.google.com)
};
ServiceHosts GoogleHosts();
ServiceHosts IcibaHosts();
// Every door of a service at one place, for a fake service or a proxy.
ServiceHosts AllAt(const Endpoint& endpoint);

// One try of a door, for a trace.
struct DoorAttempt {
  const char* door;
  Text method;
  HttpAnswer::Outcome outcome;
  int status;    // when answered
  Text failure;  // when not
  std::size_t answerBytes;
  long long milliseconds;
  bool accepted;
  bool skipped = false;  // not tried: `failure` says why
  int request = 1;       // which of the door's requests for this call
  int requests = 1;      // how many it needed (a long copy in several)
};
using DoorTrace = std::function<void(const DoorAttempt&)>;

struct EngineOptions {
  // One engine call ends within this, however many doors it tries.
  int budgetMs = 30000;
  // No door takes more than this of it, so that a door that never answers leaves the later
  // doors their try.
  int doorMs = 8000;
  // The budget while the service is down (its last call reached no door at all): a blocked
  // service costs one full wait, not one on every call.
  int downBudgetMs = 2000;
  DoorTrace trace;
  // Milliseconds since 1970 for doors that sign a time; empty: the system clock.
  std::function<long long()> nowMs;
};

// A door of a service, for the call context Call of its engine.
template <typename Call>
struct Door {
  const char* name;
  // Sent through the HTTP component's form POST, exactly as the old request was made.
  bool formPost;
  // The request for the call, or nothing when this door does not take the text.
  std::optional<HttpExchange> (*request)(const Call& call);
  // The translation in an answer, or the empty Text when the door's reader refuses it.
  Text (*read)(const Call& call, const Text& answer);
  // After a refused answer: a second request on the same door for what the answer left
  // out, or nothing (null: the door never asks twice).
  std::optional<HttpExchange> (*askAgain)(const Call& call) = nullptr;
  // What one request takes; a longer text goes in several, all of them one try of the door.
  PieceLimits limits = {};
  // In place of read, for a service that explains its refusals in the body: every answer
  // the service gave (any status), read for a translation or for why there is none.
  Text (*readAny)(const Call& call, int status, const Text& answer) = nullptr;
};

// Which door answered last, and whether the service is known to be down, for the rest of the
// run; shared by every thread of one engine.
class DoorMemory {
 public:
  using Clock = std::chrono::steady_clock;
  int Get() const { return last_.load(std::memory_order_relaxed); }
  void Set(int door) { last_.store(door, std::memory_order_relaxed); }
  bool Down() const {
    const std::lock_guard lock(mutex_);
    return down_;
  }
  // The service answered (any HTTP answer): it is up, whatever calls still waiting find.
  void Answered() {
    const std::lock_guard lock(mutex_);
    down_ = false;
    lastAnswer_ = Clock::now();
  }
  // A call that had the whole budget, begun at `since`, got no answer at all: the service is
  // down, unless another call's answer came after this one began (it was slow, not down).
  void NoAnswerSince(Clock::time_point since) {
    const std::lock_guard lock(mutex_);
    if (lastAnswer_ < since) down_ = true;
  }

 private:
  std::atomic<int> last_{0};
  mutable std::mutex mutex_;
  bool down_ = false;
  Clock::time_point lastAnswer_ = Clock::time_point::min();
};

namespace doors_detail {
long long ElapsedMs(std::chrono::steady_clock::time_point since);
HttpAnswer Send(HttpClient& http, bool formPost, HttpExchange request, int timeoutMs,
                const StillWanted& wanted = {});
bool Usable(const HttpAnswer& answer);
void Report(const EngineOptions& options, const char* door, const HttpExchange& request,
            const HttpAnswer& answer, long long ms, bool accepted, int which, int requests);
void ReportSkipped(const EngineOptions& options, const char* door, const char* why);
}  // namespace doors_detail

// The remembered door first, then the others in table order, each at most once, until one
// gives a translation or the budget is spent. A transport failure, a status of 400 or more
// and an answer the door's reader refuses all move on to the next door. Each door gets at
// most options.doorMs of the budget, for all the requests it needs: a text longer than a
// door's request takes goes in pieces (Call::WithText makes a piece's call), and a door
// whose pieces do not all come back translated has failed as a whole. When no door of a call
// with the whole budget got any HTTP answer from the service (a proxy's own refusal is none)
// and no other call had one meanwhile, the service counts as down, and its calls get the short
// budget until a door answers again. Another call still waiting is no sign of it: a slow
// service keeps the whole budget. A call no longer wanted sends nothing more and marks
// nothing. Without a translation, the result says why.
template <typename Call>
Translation ThroughDoors(std::span<const Door<Call>> doors, const Call& call, HttpClient& http,
                         DoorMemory& memory, const EngineOptions& options,
                         const StillWanted& wanted = {}) {
  using namespace doors_detail;
  const auto start = std::chrono::steady_clock::now();
  const int count = static_cast<int>(doors.size());
  const int remembered = memory.Get();
  const bool down = memory.Down();
  const long long budget =
      down ? std::min(options.downBudgetMs, options.budgetMs) : options.budgetMs;
  bool sent = false, answered = false, proxyRefused = false, dropped = false;
  // Asked before each request: a call nobody waits for any more goes no further.
  const auto unwanted = [&](const char* door) {
    dropped = dropped || (wanted && !wanted());
    if (dropped) ReportSkipped(options, door, "its result is no longer wanted");
    return dropped;
  };
  HttpAnswer::Route route = HttpAnswer::Route::Unknown;
  const std::string utf8 = ToUtf8(call.text);
  // Hosts that gave no HTTP answer in this call (refused, reset, silent until the door's share
  // ran out): their later doors are left out, so a black hole costs one share, not one a door.
  std::vector<std::string> silentHosts;
  // One exchange on a door: the translation, or "" (then whether it was answered at all).
  const auto knock = [&](const Door<Call>& door, const Call& piece, const HttpExchange& request,
                         long long left, bool& usable, int which, int of) {
    const auto at = std::chrono::steady_clock::now();
    // A press that a newer one replaces stops waiting for the answer, where the component
    // lets it: its thread (and the request's) do not wait out the door's share.
    const HttpAnswer answer = Send(http, door.formPost, request, static_cast<int>(left), wanted);
    sent = sent || answer.outcome != HttpAnswer::Outcome::NoComponent;
    if (answer.outcome == HttpAnswer::Outcome::Failed) silentHosts.push_back(OriginOf(request.url));
    const bool byProxy = answer.proxyRefused ||
                         (answer.outcome == HttpAnswer::Outcome::Answered && answer.status == 407);
    proxyRefused = proxyRefused || byProxy;
    if (answer.outcome == HttpAnswer::Outcome::Answered && !byProxy) {
      answered = true;
      memory.Answered();
    }
    if (answer.route != HttpAnswer::Route::Unknown && route != HttpAnswer::Route::Proxy)
      route = answer.route;
    usable = Usable(answer);
    const bool readable =
        door.readAny ? answer.outcome == HttpAnswer::Outcome::Answered && !byProxy : usable;
    const Text translation = !readable      ? Text()
                             : door.readAny ? door.readAny(piece, answer.status, answer.body)
                                            : door.read(piece, answer.body);
    Report(options, door.name, request, answer, ElapsedMs(at), !translation.empty(), which, of);
    return translation;
  };
  // Every request a door needs for the text: the translation, or "" when one failed.
  const auto tryDoor = [&](const Door<Call>& door) -> Text {
    const auto doorStart = std::chrono::steady_clock::now();
    const auto left = [&] {
      return std::min(budget - ElapsedMs(start), options.doorMs - ElapsedMs(doorStart));
    };
    const std::vector<Piece> pieces = CutIntoPieces(utf8, door.limits);
    const int of = static_cast<int>(pieces.size());
    std::vector<std::string> translations;
    for (int which = 1; which <= of; ++which) {
      if (unwanted(door.name)) return Text();
      const Call piece = of == 1 ? call : call.WithText(FromUtf8(pieces[which - 1].text));
      if (left() <= 0) {
        ReportSkipped(options, door.name, "no time left");
        return Text();
      }
      const std::optional<HttpExchange> request = door.request(piece);
      if (!request) {
        ReportSkipped(options, door.name, "it does not take this text");
        return Text();
      }
      if (std::find(silentHosts.begin(), silentHosts.end(), OriginOf(request->url)) !=
          silentHosts.end()) {
        ReportSkipped(options, door.name, "its host gave no answer in this call");
        return Text();
      }
      // Making the request takes time too (a token script, a signature, a service's pace):
      // what is left is taken again, and nothing is sent without time for it or once unwanted.
      if (unwanted(door.name)) return Text();
      bool usable = false;
      long long ms = left();
      if (ms <= 0) {
        ReportSkipped(options, door.name, "no time left");
        return Text();
      }
      Text translation = knock(door, piece, *request, ms, usable, which, of);
      if (translation.empty() && usable && door.askAgain)
        if (const auto again = door.askAgain(piece);
            again && (ms = left()) > 0 && !unwanted(door.name))
          translation = knock(door, piece, *again, ms, usable, which, of);
      if (translation.empty()) return Text();
      if (of == 1) return translation;
      translations.push_back(ToUtf8(translation));
    }
    return FromUtf8(JoinPieces(pieces, translations));
  };
  Text translation;
  for (int step = 0; step < count && translation.empty() && !dropped; ++step) {
    // step 0 is the remembered door; then table order, leaving it out.
    int index = step == 0 ? remembered : step - 1;
    if (step > 0 && index >= remembered) ++index;
    if (index < 0 || index >= count) continue;
    translation = tryDoor(doors[static_cast<std::size_t>(index)]);
    if (!translation.empty()) memory.Set(index);
  }
  // A call with the short budget tells nothing new: it never marks the service down itself.
  if (!answered && sent && !down && !dropped) memory.NoAnswerSince(start);
  if (!translation.empty()) return {std::move(translation), CallFailure::None, route};
  const CallFailure why = answered       ? CallFailure::Refused
                          : proxyRefused ? CallFailure::ProxyRefused
                                         : CallFailure::Unreachable;
  return {Text(), why, route};
}

// What one door did with a sample text, for a check of every door.
struct DoorCheck {
  const char* door = "";
  bool taken = false;  // false: the door does not take such a text (nothing was sent)
  HttpAnswer::Outcome outcome = HttpAnswer::Outcome::Failed;
  int status = 0;
  Text failure;
  long long milliseconds = 0;
  Text translation;  // empty: refused
};

// Every door once, in table order, whatever the others answer; the door memory is left as
// it was.
template <typename Call>
std::vector<DoorCheck> CheckEachDoor(std::span<const Door<Call>> doors, const Call& call,
                                     HttpClient& http, int timeoutMs) {
  using namespace doors_detail;
  std::vector<DoorCheck> checks;
  for (const Door<Call>& door : doors) {
    DoorCheck check;
    check.door = door.name;
    std::optional<HttpExchange> request = door.request(call);
    const auto start = std::chrono::steady_clock::now();
    for (int ask = 0; request && ask < 2; ++ask) {
      check.taken = true;
      const HttpAnswer answer = Send(http, door.formPost, *request, timeoutMs);
      check.outcome = answer.outcome;
      check.status = answer.status;
      check.failure = answer.failure;
      if (Usable(answer)) check.translation = door.read(call, answer.body);
      if (!check.translation.empty() || !Usable(answer) || !door.askAgain) break;
      request = door.askAgain(call);
    }
    check.milliseconds = ElapsedMs(start);
    checks.push_back(std::move(check));
  }
  return checks;
}

}  // namespace talvo
