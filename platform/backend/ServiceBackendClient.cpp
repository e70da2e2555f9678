/*
 * Turns each backend call into a JSON request, sends it through a replaceable transport and hands
 * the checked reply to the caller's success or failure callback. Send copies the current session
 * ticket into a job, the transport runs it on the worker or in place, and Finish posts the reader
 * to the main-thread queue of the world that asked. Readers pass the reply through DataOf, then
 * check the fields they need. A login reply replaces the shared ticket, so requests sent before it
 * is read still carry the earlier one. Transport failures travel as status 0 with the reason as
 * the body.
 */
#include "platform/backend/ServiceBackendClient.h"

#include <unistd.h>

#include <httplib.h>

#include <cstdlib>
#include <string_view>
#include <vector>
#include <utility>

#include "platform/backend/PeerCertificate.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/rooms/RoomTicket.h"

namespace backend {
namespace {

constexpr std::size_t kMaxLoggedText = 200;
// A login reply with a longer player id than this is refused as a whole, not cut.
constexpr std::size_t kMaxPlayerIdBytes = 128;

// Server text goes into logs and error messages through here: a 500-byte text leaves as its first
// 200 bytes, and line breaks and other control characters become spaces, so it stays on one line.
std::string Clip(std::string text) {
  if (text.size() > kMaxLoggedText) text.resize(kMaxLoggedText);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

void LogSkipped(const std::string& what) { engine::Log::Warning("ServiceBackendClient -> " + what); }

// These texts are shown to the caller and also compared: WhyUnanswered tells the kinds apart by
// them, two of them as prefixes, so a transport has to build its reason from these constants.
constexpr std::string_view kUntrustedServer = "the server's certificate is not trusted";
constexpr std::string_view kUnreadableCaFile = "the CA file ";
constexpr std::string_view kWrongHost = "the certificate is for ";
constexpr std::string_view kTooLarge = "the reply is too large";
constexpr std::string_view kNoAccountStore = "no account store";

BackendError InvalidReply(const std::string& why) { return {"InvalidReply", why}; }

// Sorts the reason text of a status 0 reply. A text it doesn't know, such as an httplib error name
// or "invalid BackendHost", counts as Unreachable.
BackendError::Unanswered WhyUnanswered(const std::string& why) {
  if (why == kUntrustedServer) return BackendError::Unanswered::UntrustedServer;
  if (why.starts_with(kUnreadableCaFile)) return BackendError::Unanswered::UnreadableCaFile;
  if (why.starts_with(kWrongHost)) return BackendError::Unanswered::WrongHost;
  // Too much came back: that server did answer. The device's own store is no server.
  if (why == kTooLarge || why == kNoAccountStore) return BackendError::Unanswered::No;
  return BackendError::Unanswered::Unreachable;
}

// The data of a successful reply, or the error it reports.
std::optional<json::Value> DataOf(const CoreReply& reply, BackendError& error) {
  // With status 0 the body is the transport's reason, not JSON, so it has to be handled before
  // parsing. The kind is worked out from the full text, the message from the clipped one.
  if (reply.status == 0) {
    error = {"ServiceUnavailable", reply.body.empty() ? std::string("no answer") : Clip(reply.body)};
    error.unanswered = WhyUnanswered(reply.body);
    return std::nullopt;
  }
  // The HTTP transport stops at the same limit while receiving; this check covers the other
  // transports, whose replies arrive whole.
  if (reply.body.size() > ServiceBackendClient::kMaxReplyBytes) {
    error = InvalidReply(std::string(kTooLarge));
    return std::nullopt;
  }
  std::optional<json::Value> parsed = json::Parse(reply.body);
  if (!parsed || !parsed->is_object()) {
    error = InvalidReply("HTTP status " + std::to_string(reply.status) + " without a JSON object");
    return std::nullopt;
  }
  const auto data = parsed->find("data");
  // Success needs both status 200 and an object under "data". A 200 without one falls through to
  // the error below and reads "HTTP status 200" unless the reply brings its own message.
  if (reply.status == 200 && data != parsed->end() && data->is_object()) return std::move(*data);
  const auto name = parsed->find("error");
  const auto message = parsed->find("errorMessage");
  // The type is tested before each get, because get throws on a value of another type; a missing
  // or odd field falls back to a fixed text.
  error.Error = name != parsed->end() && name->is_string() ? Clip(name->get<std::string>()) : "ServiceError";
  error.ErrorMessage = message != parsed->end() && message->is_string() ? Clip(message->get<std::string>())
                                                                        : "HTTP status " + std::to_string(reply.status);
  return std::nullopt;
}

// Gives a pointer into `data`, without a copy, or null when the field is missing or not a string.
// It is good only while `data` lives unchanged.
const std::string* TextIn(const json::Value& data, const char* name) {
  const auto it = data.find(name);
  return it != data.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Callers may leave a callback empty; calling an empty std::function would throw on the main
// thread.
template <class Result>
void Answer(const Success<Result>& onSuccess, const Result& result) {
  if (onSuccess) onSuccess(result);
}

void Refuse(const Failure& onError, const BackendError& error) {
  if (onError) onError(error);
}

bool SendableHost(const std::string& host) {
  if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0) return false;
  if (host.size() > 2048) return false;
  for (const char c : host) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return false;
  }
  return host.find('/', host.find("://") + 3) == std::string::npos;
}

// Status 0 marks a request that got no usable answer; DataOf reads the body as the reason.
CoreReply Unavailable(std::string why) { return {0, std::move(why)}; }

// The host and port of an "https://host[:port]" origin.
std::pair<std::string, int> HostAndPort(const std::string& origin) {
  std::string rest = origin.substr(origin.find("://") + 3);
  int port = 443;
  // A colon counts as the port separator only behind the closing bracket of an IPv6 address. In
  // "[::1]:7430" the bracket is at 4 and the last colon at 5, so the port is 7430; in "[::1]" the
  // last colon is at 2, so the port stays 443.
  const std::size_t close = rest.rfind(']');
  const std::size_t colon = rest.rfind(':');
  if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
    port = std::atoi(rest.c_str() + colon + 1);
    rest.resize(colon);
  }
  // The brackets belong to the URL form, not to the address: "[::1]" becomes "::1".
  if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  return {rest, port};
}

// A certificate whose chain is trusted but that names other hosts: said as such, with them.
std::string WrongHost(const std::string& origin, std::chrono::milliseconds timeout) {
  const auto [host, port] = HostAndPort(origin);
  const std::vector<std::string> names = PeerCertificateNames(host, port, timeout);
  // Without names there is nothing to tell the user, so the reason falls back to the general one
  // and the failure is classed as UntrustedServer.
  if (names.empty()) return std::string(kUntrustedServer);
  std::string out(kWrongHost);
  // At most four names, each clipped, keep the message short: "the certificate is for a or b, not
  // c".
  for (std::size_t i = 0; i < names.size() && i < 4; ++i) out.append(i == 0 ? "" : " or ").append(Clip(names[i]));
  return out.append(", not ").append(host);
}

}  // namespace

// Without the worker, worker_ stays null, and Send and WaitIdle take that as the sign to work in
// place.
ServiceBackendClient::ServiceBackendClient(Transport transport, bool onWorker) : transport_(std::move(transport)) {
  if (onWorker) worker_ = std::make_unique<engine::WorkerQueue>();
}

ServiceBackendClient::~ServiceBackendClient() = default;

std::shared_ptr<ServiceBackendClient> ServiceBackendClient::OverHttp(std::string host,
                                                                     std::chrono::milliseconds timeout,
                                                                     std::string caFile) {
  // A bad host still yields a usable client, so callers need no null check: each request it sends
  // fails through onError. It needs no worker, as its transport returns at once.
  if (!SendableHost(host)) {
    engine::Log::Warning("ServiceBackendClient -> BackendHost is not an http(s) origin; backend calls will fail");
    return std::make_shared<ServiceBackendClient>(
        [](const std::string&, const std::string&, const std::string&) { return Unavailable("invalid BackendHost"); },
        false);
  }
  const bool secure = host.rfind("https://", 0) == 0;
  auto transport = [host, timeout, secure, caFile](const std::string& operation, const std::string& ticket,
                                                   const std::string& body) {
    // Each request gets a client of its own, so nothing about a connection is carried from one
    // call to the next and the settings below are applied every time.
    httplib::Client client(host);
    if (!client.is_valid()) return Unavailable("invalid BackendHost");
    if (secure) {
      // The secret and the tickets go only to the server the certificate names.
      client.enable_server_certificate_verification(true);
      if (!caFile.empty()) {
        // Said as itself: a CA file that is not there would read as an untrusted server.
        if (::access(caFile.c_str(), R_OK) != 0) {
          return Unavailable(std::string(kUnreadableCaFile) + caFile + " cannot be read");
        }
        client.set_ca_cert_path(caFile);
      }
    }
    // httplib takes whole seconds and the remaining microseconds apart: 2500 ms becomes 2 and
    // 500000. The limit applies to connecting, reading and writing separately, not to their sum.
    const auto seconds = static_cast<time_t>(timeout.count() / 1000);
    const auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    httplib::Request request;
    request.method = "POST";
    request.path = "/Client/" + operation;
    // Before the first successful login the ticket is empty and the header is left out.
    if (!ticket.empty()) request.set_header("X-Authorization", ticket);
    request.set_header("Content-Type", "application/json");
    request.body = body;
    std::string received;
    bool tooLarge = false;
    // Receiving in pieces lets an oversized body be dropped before it is held in memory. Returning
    // false makes send fail, and tooLarge tells that case from a network error. A body of exactly
    // kMaxReplyBytes is still accepted.
    request.content_receiver = [&received, &tooLarge](const char* data, size_t length, uint64_t, uint64_t) {
      if (received.size() + length > kMaxReplyBytes) {
        tooLarge = true;
        return false;
      }
      received.append(data, length);
      return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    if (!client.send(request, response, error)) {
      if (tooLarge) return Unavailable(std::string(kTooLarge));
      if (error == httplib::Error::SSLServerVerification) {
        // The chain was trusted, so the host check refused it.
        if (client.get_openssl_verify_result() == X509_V_OK) return Unavailable(WrongHost(host, timeout));
        return Unavailable(std::string(kUntrustedServer));
      }
      return Unavailable(httplib::to_string(error));
    }
    // Any HTTP status counts as an answer here, error statuses too, so that DataOf can read the
    // error name and message from the body.
    return CoreReply{response.status, std::move(received)};
  };
  return std::make_shared<ServiceBackendClient>(std::move(transport), true);
}

std::shared_ptr<ServiceBackendClient> ServiceBackendClient::Embedded(const std::filesystem::path& path) {
  std::string error;
  // The transport's lambda shares ownership of the core, so the store stays open as long as the
  // transport does.
  std::shared_ptr<BackendCore> core = BackendCore::Open(path, error);
  if (!core) {
    engine::Log::Warning("ServiceBackendClient -> the local account store cannot be opened: " + error);
    return std::make_shared<ServiceBackendClient>(
        [](const std::string&, const std::string&, const std::string&) { return Unavailable(std::string(kNoAccountStore)); },
        false);
  }
  // On the client's own thread, as over HTTP: a commit of the store never stalls a frame.
  return std::make_shared<ServiceBackendClient>(
      [core](const std::string& operation, const std::string& ticket, const std::string& body) {
        return core->Handle(operation, ticket, body);
      },
      true);
}

std::shared_ptr<ServiceBackendClient> ServiceBackendClient::ForSettings(const std::string& backendHost,
                                                                        const std::filesystem::path& dataFolder,
                                                                        const std::string& caFile) {
  // Only an empty host selects the local store. A host that is set but invalid gives a client
  // whose calls fail, rather than quietly playing on local data.
  if (!backendHost.empty()) return OverHttp(backendHost, std::chrono::seconds(10), caFile);
  return Embedded(dataFolder / "backend.sqlite");
}

bool ServiceBackendClient::HasTitleId() const { return !titleId_.empty(); }
// Only the login body carries the title id, so it has to be set before LoginWithCustomID; later
// requests are sent with the ticket alone.
void ServiceBackendClient::SetTitleId(std::string titleId) { titleId_ = std::move(titleId); }

// Has to run on the main thread, where ticket_ is read and written.
void ServiceBackendClient::Send(std::string operation, std::string body, Reader read) {
  engine::World* world = engine::World::CurrentOrNull();
  // Without a world there is no queue to answer on, so the request is dropped and neither callback
  // runs.
  if (!world) {
    engine::Log::Warning("ServiceBackendClient -> no world to deliver an answer to; not sent");
    return;
  }
  // The ticket is copied now, so the worker never touches ticket_, and a login answered later
  // doesn't change requests already queued. The poster is taken now too, which ties the answer to
  // the world that asked.
  Job job{std::move(operation), *ticket_, std::move(body), std::move(read), world->mainThread().Poster()};
  if (!worker_) {
    CoreReply reply = transport_(job.operation, job.ticket, job.body);
    Finish(std::move(job), std::move(reply));
    return;
  }
  // The job uses `this` for the transport, so it must not outlive the client. The lambda is
  // mutable so that the job can be moved on to Finish.
  worker_->Push([this, job = std::move(job)]() mutable {
    CoreReply reply = transport_(job.operation, job.ticket, job.body);
    Finish(std::move(job), std::move(reply));
  });
}

// Static, so it uses nothing of the client: once posted, an answer depends only on what its reader
// captured.
void ServiceBackendClient::Finish(Job job, CoreReply reply) {
  job.poster.Post([read = std::move(job.read), reply = std::move(reply)] { read(reply); });
}

// Idle means the transport is done and the answers are posted; their callbacks still wait for the
// main thread to run its queue. Without a worker there is nothing to wait for.
bool ServiceBackendClient::WaitIdle(std::chrono::milliseconds limit) { return !worker_ || worker_->WaitIdle(limit); }

void ServiceBackendClient::LoginWithCustomID(std::string customId, std::string secret, bool createAccount,
                                             Success<LoginResult> onSuccess, Failure onError) {
  json::Value body = json::Value::object();
  body["TitleId"] = titleId_;
  body["CustomId"] = std::move(customId);
  body["Secret"] = std::move(secret);
  body["CreateAccount"] = createAccount;
  // The reader captures the shared ticket string rather than `this`, so it can still store the
  // ticket when the client is gone by the time the answer is read.
  Send("LoginWithCustomID", json::Dump(body),
       [ticket = ticket_, onSuccess = std::move(onSuccess), onError = std::move(onError)](const CoreReply& reply) {
         BackendError error;
         const std::optional<json::Value> data = DataOf(reply, error);
         if (!data) return Refuse(onError, error);
         const std::string* id = TextIn(*data, "PlayFabId");
         const std::string* session = TextIn(*data, "SessionTicket");
         // Both values are checked before anything is stored, so a malformed login reply leaves
         // the previous ticket in place.
         if (!id || id->empty() || id->size() > kMaxPlayerIdBytes || !session || session->empty() ||
             session->size() > BackendCore::kMaxTicketBytes) {
           return Refuse(onError, InvalidReply("a login reply without a player id and ticket"));
         }
         *ticket = *session;
         // A missing or non-boolean flag reads as an existing account instead of failing the
         // login.
         const auto created = data->find("NewlyCreated");
         Answer(onSuccess, LoginResult{*id, created != data->end() && created->is_boolean() && created->get<bool>()});
       });
}

void ServiceBackendClient::UpdateUserTitleDisplayName(std::string displayName,
                                                      Success<UpdateUserTitleDisplayNameResult> onSuccess,
                                                      Failure onError) {
  json::Value body = json::Value::object();
  body["DisplayName"] = std::move(displayName);
  Send("UpdateUserTitleDisplayName", json::Dump(body),
       [onSuccess = std::move(onSuccess), onError = std::move(onError)](const CoreReply& reply) {
         BackendError error;
         const std::optional<json::Value> data = DataOf(reply, error);
         if (!data) return Refuse(onError, error);
         const std::string* name = TextIn(*data, "DisplayName");
         if (!name) return Refuse(onError, InvalidReply("a display-name reply without the name"));
         Answer(onSuccess, UpdateUserTitleDisplayNameResult{*name});
       });
}

void ServiceBackendClient::GetRoomTicket(Success<GetRoomTicketResult> onSuccess, Failure onError) {
  Send("GetRoomTicket", "{}", [onSuccess = std::move(onSuccess), onError = std::move(onError)](const CoreReply& reply) {
    BackendError error;
    const std::optional<json::Value> data = DataOf(reply, error);
    if (!data) return Refuse(onError, error);
    const std::string* ticket = TextIn(*data, "Ticket");
    // The lifetime has to be a whole number above zero: 0, -5, 1.5 and "60" are all refused, so
    // the caller never gets a ticket without a usable lifetime.
    const auto expires = data->find("ExpiresInSeconds");
    if (!ticket || ticket->empty() || ticket->size() > rooms::kRoomTicketBytes || expires == data->end() ||
        !expires->is_number_integer() || expires->get<std::int64_t>() <= 0) {
      return Refuse(onError, InvalidReply("a room-ticket reply without a ticket and its lifetime"));
    }
    Answer(onSuccess, GetRoomTicketResult{*ticket, expires->get<std::int64_t>()});
  });
}

void ServiceBackendClient::GetUserData(std::string playFabId, Success<GetUserDataResult> onSuccess, Failure onError) {
  json::Value body = json::Value::object();
  body["PlayFabId"] = std::move(playFabId);
  Send("GetUserData", json::Dump(body),
       [onSuccess = std::move(onSuccess), onError = std::move(onError)](const CoreReply& reply) {
         BackendError error;
         const std::optional<json::Value> data = DataOf(reply, error);
         if (!data) return Refuse(onError, error);
         // Data stays unset when the reply has no map, or null for it; an empty map gives a set
         // but empty Data. Both are answered as success.
         GetUserDataResult result;
         const auto map = data->find("Data");
         if (map != data->end() && map->is_object()) {
           auto& out = result.Data.emplace();
           for (const auto& [key, record] : map->items()) {
             const std::string* value = record.is_object() ? TextIn(record, "Value") : nullptr;
             if (!value) {
               // One bad record doesn't cost the player the rest: it is logged and left out.
               LogSkipped("user data \"" + Clip(key) + "\" without a text value skipped");
               continue;
             }
             out[key] = UserDataRecord{*value};
           }
         } else if (map != data->end() && !map->is_null()) {
           LogSkipped("a user-data reply whose data is not a map; nothing applied");
         }
         Answer(onSuccess, result);
       });
}

void ServiceBackendClient::UpdateUserData(std::map<std::string, std::string> data, ExpectedValues ifUnchanged,
                                          Success<UpdateUserDataResult> onSuccess, Failure onError) {
  json::Value body = json::Value::object();
  json::Value& pairs = body["Data"] = json::Value::object();
  for (auto& [key, value] : data) pairs[key] = std::move(value);
  // IfUnchanged is sent only when the caller named expected values, so a plain update carries no
  // condition.
  if (!ifUnchanged.empty()) {
    json::Value& expected = body["IfUnchanged"] = json::Value::object();
    // An expectation without a value goes out as JSON null, which stays distinct from an expected
    // empty string.
    for (auto& [key, value] : ifUnchanged) expected[key] = value ? json::Value(std::move(*value)) : json::Value(nullptr);
  }
  Send("UpdateUserData", json::Dump(body),
       [onSuccess = std::move(onSuccess), onError = std::move(onError)](const CoreReply& reply) {
         BackendError error;
         const std::optional<json::Value> data = DataOf(reply, error);
         if (!data) return Refuse(onError, error);
         const auto version = data->find("DataVersion");
         // The range is checked before narrowing: 4294967295 passes, while 4294967296 is refused
         // and not turned into 0. Negative and fractional numbers fail the unsigned test.
         if (version == data->end() || !version->is_number_unsigned() ||
             version->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
           return Refuse(onError, InvalidReply("an update reply without a data version"));
         }
         Answer(onSuccess, UpdateUserDataResult{static_cast<std::uint32_t>(version->get<std::uint64_t>())});
       });
}

}  // namespace backend
