/*
 * Parses the region list and runs the main room client beside short-lived probe clients that
 * measure round trips. PingRegions opens a probe per region; Pump then drives the main client and
 * the probes until each probe has answered, disconnected or run out of time, and publishes one
 * result. Nothing here advances between calls to Pump. Calls arriving at the main client pass
 * through its router to NetworkView.
 */
#include "platform/rooms/RoomService.h"

#include <sstream>

#include "platform/engine/ServiceSlot.h"
#include "platform/rooms/NetworkView.h"

namespace rooms {

namespace {
using Slot = engine::ServiceSlot<RoomService>;

// Only the first '=' splits an entry, so "eu=a=b" is well formed with the address "a=b", while
// "eu", "=a" and "eu=" are malformed.
bool Malformed(const std::string& word) {
  const auto eq = word.find('=');
  return eq == std::string::npos || eq == 0 || eq + 1 == word.size();
}
}  // namespace

std::vector<std::string> MalformedRoomServers(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    if (Malformed(word)) out.push_back(word);
  }
  return out;
}

std::vector<RegionServer> ParseRoomServers(std::string_view text) {
  std::vector<RegionServer> out;
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    if (Malformed(word)) continue;
    const auto eq = word.find('=');
    RegionServer r{word.substr(0, eq), word.substr(eq + 1)};
    bool repeated = false;
    // The first entry of a code wins: "eu=a eu=b" yields only eu with address a.
    for (const auto& o : out) repeated = repeated || o.code == r.code;
    if (!repeated) out.push_back(std::move(r));
  }
  return out;
}

struct RoomService::Probe {
  std::string code;
  std::unique_ptr<ClientTransport> transport;
  // Declared after the transport it refers to, so it is destroyed before it.
  std::unique_ptr<RoomClient> client;
  bool done = false;
  // Stays -1 unless a round trip was measured; Pump leaves such probes out of the result.
  int ping = -1;
};

class RoomService::ViewRouter final : public RoomListener {
 public:
  void OnCall(int sender, int view, const std::string& name, const Arguments& args) override {
    NetworkView::Deliver(sender, view, name, args);
  }
};

RoomService::RoomService(TransportFactory factory, std::shared_ptr<const engine::Clock> clock,
                         std::vector<RegionServer> regions)
    : factory_(std::move(factory)), clock_(std::move(clock)), regions_(std::move(regions)) {
  transport_ = factory_();
  client_ = std::make_unique<RoomClient>(*transport_, *clock_);
  router_ = std::make_unique<ViewRouter>();
  client_->AddListener(router_.get());
}

// The client holds a plain pointer to the router, so it must go first; default member order would
// destroy the router before it.
RoomService::~RoomService() {
  probes_.clear();
  client_.reset();
  router_.reset();
}

void RoomService::Install(std::shared_ptr<RoomService> service) { Slot::Install(std::move(service)); }
RoomService* RoomService::Installed() { return Slot::Installed().get(); }

RoomClient* InstalledClient() {
  RoomService* service = RoomService::Installed();
  return service ? &service->Client() : nullptr;
}

std::string RoomService::AddressOf(std::string_view code) const {
  for (const auto& r : regions_) {
    if (r.code == code) return r.address;
  }
  return {};
}

void RoomService::PingRegions(const std::string& ticket) {
  // The flag covers a run in progress, the stored result a finished one.
  if (pinging_ || regionData_) return;
  pinging_ = true;
  pingStarted_ = clock_->Now();
  for (const auto& r : regions_) {
    auto probe = std::make_unique<Probe>();
    probe->code = r.code;
    probe->transport = factory_();
    probe->client = std::make_unique<RoomClient>(*probe->transport, *clock_);
    probe->client->SetQuiet(true);
    probe->client->Connect(r.address, "ping", "", "ping", {}, ticket);
    probes_.push_back(std::move(probe));
  }
}

void RoomService::Pump() {
  client_->Pump();
  if (!pinging_) return;
  // Lateness is tested after the ping below, so an answer that arrives in the last pump still
  // counts.
  const bool late = clock_->Now() - pingStarted_ >= kPingTimeout;
  bool all = true;
  for (auto& p : probes_) {
    if (p->done) continue;
    p->client->Pump();
    if (p->client->PingKnown()) {
      p->ping = p->client->Ping();
      p->done = true;
      p->client->Disconnect();
    } else if (p->client->State() == ClientState::Disconnected || late) {
      p->done = true;
    } else {
      all = false;
    }
  }
  if (!all) return;
  RegionData data;
  int bestPing = 0;
  for (const auto& p : probes_) {
    if (p->ping < 0) continue;
    data.codes.push_back(p->code);
    // Strictly less, so a tie keeps the region configured first: pings of 40, 25 and 25 choose the
    // second.
    if (data.best.empty() || p->ping < bestPing) {
      data.best = p->code;
      bestPing = p->ping;
    }
  }
  // The ping only chooses among regions: on a link too poor for any probe to finish in time,
  // every region stays on offer and the first is tried, rather than none ever.
  if (data.codes.empty() && !regions_.empty()) {
    for (const auto& r : regions_) data.codes.push_back(r.code);
    data.best = regions_.front().code;
  }
  regionData_ = std::move(data);
  pinging_ = false;
  probes_.clear();
}

}  // namespace rooms
