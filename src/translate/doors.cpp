#include "translate/doors.h"

namespace talvo {

ServiceHosts GoogleHosts() {
  return {{"https", "translate.googleapis.com", 0},
          {"https", "translate.google.com", 0},
          {"https", "translate-pa.googleapis.com", 0},
          {"https", "clients5.google.com", 0}};
}

ServiceHosts IcibaHosts() {
  return {{"https", "fy.iciba.com", 0},
          {"https", "ifanyi.iciba.com", 0},
          {"https", "dictionary.iciba.com", 0},
          {"https", "dictionary.iciba.com", 0}};
}

ServiceHosts AllAt(const Endpoint& endpoint) {
  return {endpoint, endpoint, endpoint, endpoint};
}

namespace doors_detail {

long long ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

HttpAnswer Send(HttpClient& http, bool formPost, HttpExchange request, int timeoutMs,
                const StillWanted& wanted) {
  if (formPost) return http.PostFormWhileWanted(request.url, request.body, timeoutMs, wanted);
  request.timeoutMs = timeoutMs;
  request.wanted = wanted;
  return http.Exchange(request);
}

bool Usable(const HttpAnswer& answer) {
  return answer.outcome == HttpAnswer::Outcome::Answered && answer.status < 400;
}

void Report(const EngineOptions& options, const char* door, const HttpExchange& request,
            const HttpAnswer& answer, long long ms, bool accepted, int which, int requests) {
  if (!options.trace) return;
  options.trace({door, request.method, answer.outcome, answer.status, answer.failure,
                 answer.body.size(), ms, accepted, false, which, requests});
}

void ReportSkipped(const EngineOptions& options, const char* door, const char* why) {
  if (!options.trace) return;
  options.trace({door, Text(), HttpAnswer::Outcome::Failed, 0, why, 0, 0, false, true});
}

}  // namespace doors_detail

}  // namespace talvo
