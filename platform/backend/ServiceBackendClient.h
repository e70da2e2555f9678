#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/BackendClient.h"
#include "platform/backend/BackendCore.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/WorkerQueue.h"

namespace backend {

// The game's client of our backend service: each call becomes one request (operation, session
// ticket, JSON body) handed to a transport, and its reply is read on the main thread, through
// the asking world's queue, never inside the call. A world that goes first drops the answer.
// Replies are outside input: size-capped, parsed without exceptions, and a malformed entry is
// skipped with a log line.
class ServiceBackendClient : public BackendClient {
 public:
  static constexpr std::size_t kMaxReplyBytes = 4 << 20;

  // Runs one request to its end and gives the reply; status 0 when nothing came back.
  using Transport = std::function<CoreReply(const std::string& operation, const std::string& ticket,
                                            const std::string& body)>;

  // With `onWorker` the requests run one after another on a thread of this client; without,
  // in the call itself (the answer still waits for the queue).
  ServiceBackendClient(Transport transport, bool onWorker);
  ~ServiceBackendClient() override;
  ServiceBackendClient(const ServiceBackendClient&) = delete;
  ServiceBackendClient& operator=(const ServiceBackendClient&) = delete;

  // Over HTTP to a carpark-backend at `host` ("http://127.0.0.1:7430"), bounded by the timeout.
  // An "https://" host must show a certificate for its name that the system's CA store, or
  // the PEM file `caFile` when given, vouches for; otherwise nothing is sent.
  static std::shared_ptr<ServiceBackendClient> OverHttp(std::string host,
                                                        std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                                        std::string caFile = {});
  // The service core in this process on the store at `path`, run on this client's thread;
  // when it cannot be opened, every call fails (logged once here).
  static std::shared_ptr<ServiceBackendClient> Embedded(const std::filesystem::path& path);
  // What a player's game uses: HTTP(S) when a host is configured (`caFile` as for OverHttp),
  // else the embedded core on "backend.sqlite" in the data folder.
  static std::shared_ptr<ServiceBackendClient> ForSettings(const std::string& backendHost,
                                                           const std::filesystem::path& dataFolder,
                                                           const std::string& caFile = {});

  bool HasTitleId() const override;
  void SetTitleId(std::string titleId) override;
  void LoginWithCustomID(std::string customId, std::string secret, bool createAccount, Success<LoginResult> onSuccess,
                         Failure onError) override;
  void UpdateUserTitleDisplayName(std::string displayName, Success<UpdateUserTitleDisplayNameResult> onSuccess,
                                  Failure onError) override;
  void GetRoomTicket(Success<GetRoomTicketResult> onSuccess, Failure onError) override;
  void GetUserData(std::string playFabId, Success<GetUserDataResult> onSuccess, Failure onError) override;
  using BackendClient::UpdateUserData;
  void UpdateUserData(std::map<std::string, std::string> data, ExpectedValues ifUnchanged,
                      Success<UpdateUserDataResult> onSuccess, Failure onError) override;

  // Blocks until every request sent so far has been answered to its queue, at most `limit`.
  bool WaitIdle(std::chrono::milliseconds limit);

 private:
  // Reads the reply on the main thread.
  using Reader = std::function<void(const CoreReply&)>;
  struct Job {
    std::string operation;
    std::string ticket;
    std::string body;
    Reader read;
    engine::MainThreadPoster poster;
  };
  void Send(std::string operation, std::string body, Reader read);
  static void Finish(Job job, CoreReply reply);

  Transport transport_;
  std::string titleId_;
  std::shared_ptr<std::string> ticket_ = std::make_shared<std::string>();  // main thread only
  // Last, so it stops before the transport its jobs call goes; none runs the calls in place.
  std::unique_ptr<engine::WorkerQueue> worker_;
};

}  // namespace backend
