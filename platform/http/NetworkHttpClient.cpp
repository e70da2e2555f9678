#include "platform/http/NetworkHttpClient.h"

#include <httplib.h>

#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/World.h"

namespace http {
namespace {

struct SplitUrl {
  std::string origin;  // scheme, host and port
  std::string path;
};

// Only absolute http(s) URLs with a host; anything else is refused before it is sent.
bool Split(const std::string& url, SplitUrl& out) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string name = url.substr(0, scheme);
  if (name != "http" && name != "https") return false;
  const std::size_t hostStart = scheme + 3;
  const std::size_t slash = url.find('/', hostStart);
  const std::string host = url.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
  if (host.empty() || host.find_first_of(" \t\r\n?#@") != std::string::npos) return false;
  out.origin = url.substr(0, hostStart) + host;
  out.path = slash == std::string::npos ? "/" : url.substr(slash);
  return out.path.find_first_of(" \t\r\n") == std::string::npos;
}

// Why a URL is not handed to the HTTP library at all: its parser recurses over the text, so
// a very long one (from an edited settings file, say) overflows the stack.
std::optional<std::string> Unsendable(const std::string& url) {
  if (url.size() > NetworkHttpClient::kMaxUrlLength) {
    std::string why = "a URL of ";
    why.append(std::to_string(url.size())).append(" characters (at most ");
    why.append(std::to_string(NetworkHttpClient::kMaxUrlLength)).append(")");
    return why;
  }
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return std::string("a URL with a control character");
  }
  return std::nullopt;
}

void LogRefused(const std::string& why) { engine::Log::Warning("NetworkHttpClient -> refused " + why); }

}  // namespace

NetworkHttpClient::NetworkHttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {}

NetworkHttpClient::~NetworkHttpClient() = default;

void NetworkHttpClient::SendGet(std::string url, ResponseCallback done) {
  engine::World* world = engine::World::CurrentOrNull();
  engine::MainThreadPoster poster = world ? world->mainThread().Poster() : engine::MainThreadPoster{};
  if (const auto why = Unsendable(url)) {
    // Refused here, on the main thread, so the log line is written where the log is read.
    LogRefused(*why);
    if (done) {
      poster.Post([done = std::move(done)] { done(HttpResponse::Failure("invalid URL")); });
    }
    return;
  }
  worker_.Push([url = std::move(url), done = std::move(done), poster = std::move(poster), timeout = timeout_]() mutable {
    std::string refusal;
    HttpResponse response = Request(url, timeout, refusal);
    if (!done) return;
    // Dropped when the asking world has gone meanwhile. A refusal is logged on the main
    // thread, where the log is read.
    poster.Post([done = std::move(done), response = std::move(response), refusal = std::move(refusal)]() mutable {
      if (!refusal.empty()) LogRefused(refusal);
      done(std::move(response));
    });
  });
}

bool NetworkHttpClient::WaitIdle(std::chrono::milliseconds limit) { return worker_.WaitIdle(limit); }

HttpResponse NetworkHttpClient::Fetch(const std::string& url, std::chrono::milliseconds timeout) {
  std::string refusal;
  HttpResponse response = Request(url, timeout, refusal);
  if (!refusal.empty()) LogRefused(refusal);
  return response;
}

HttpResponse NetworkHttpClient::Request(const std::string& url, std::chrono::milliseconds timeout,
                                        std::string& refusal) {
  if (auto why = Unsendable(url)) {
    refusal = std::move(*why);
    return HttpResponse::Failure("invalid URL");
  }
  SplitUrl parts;
  if (!Split(url, parts)) return HttpResponse::Failure("invalid URL");
  httplib::Client client(parts.origin);
  if (!client.is_valid()) return HttpResponse::Failure("invalid URL");
  const auto seconds = static_cast<time_t>(timeout.count() / 1000);
  const auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
  client.set_connection_timeout(seconds, micros);
  client.set_read_timeout(seconds, micros);
  client.set_write_timeout(seconds, micros);
  // The reply is read into our own buffer, so a server that never stops sending is cut off.
  std::string body;
  bool tooLong = false;
  httplib::Result result = client.Get(parts.path, [&body, &tooLong](const char* data, std::size_t length) {
    if (length > kMaxBodyBytes - body.size()) {
      tooLong = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (tooLong) {
    refusal = "a reply of more than " + std::to_string(kMaxBodyBytes) + " bytes";
    return HttpResponse::Failure("reply too long", result ? result->status : 0);
  }
  if (!result) return HttpResponse::Failure(httplib::to_string(result.error()));
  HttpResponse response;
  response.status = result->status;
  response.body = std::move(body);
  response.ok = result->status >= 200 && result->status < 300;
  if (!response.ok) response.error = "HTTP status " + std::to_string(result->status);
  return response;
}

}  // namespace http
