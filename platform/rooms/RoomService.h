#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/RoomClient.h"

namespace rooms {

struct RegionServer {
  std::string code;
  std::string address;
  friend bool operator==(const RegionServer&, const RegionServer&) = default;
};

// "eu=127.0.0.1:7420#KEY us=host:port": entries split by spaces, each a code and an address,
// which may end in the server's pinned key; malformed entries and repeated codes are left out.
std::vector<RegionServer> ParseRoomServers(std::string_view text);
// The entries ParseRoomServers leaves out as malformed (no code, no address), as written.
std::vector<std::string> MalformedRoomServers(std::string_view text);

// What pinging the regions found: those that answered, in the configured order, and the one
// with the lowest round trip; every region, the first as the best, when none answered.
struct RegionData {
  std::vector<std::string> codes;
  std::string best;
};

// The process's one room client with its region servers. Installed by the front end; the game
// pumps it once per frame. Its first listener hands every call to the network view of its number.
class RoomService {
 public:
  using TransportFactory = std::function<std::unique_ptr<ClientTransport>()>;
  static constexpr double kPingTimeout = 5.0;  // seconds a region has to answer

  RoomService(TransportFactory factory, std::shared_ptr<const engine::Clock> clock, std::vector<RegionServer> regions);
  ~RoomService();

  static void Install(std::shared_ptr<RoomService> service);
  static RoomService* Installed();

  RoomClient& Client() { return *client_; }
  const std::vector<RegionServer>& Regions() const { return regions_; }
  // The address of a configured region, or "".
  std::string AddressOf(std::string_view code) const;

  // Starts pinging every region once; a second call while it runs or after it ended does nothing.
  // A server that checks tickets answers only a connection that brings one.
  void PingRegions(const std::string& ticket = {});
  // Nothing until every region answered or its time ran out.
  const std::optional<RegionData>& Data() const { return regionData_; }

  void Pump();

 private:
  struct Probe;
  class ViewRouter;
  TransportFactory factory_;
  std::shared_ptr<const engine::Clock> clock_;
  std::vector<RegionServer> regions_;
  std::unique_ptr<ClientTransport> transport_;
  std::unique_ptr<RoomClient> client_;
  std::unique_ptr<ViewRouter> router_;
  std::vector<std::unique_ptr<Probe>> probes_;
  double pingStarted_ = 0;
  bool pinging_ = false;
  std::optional<RegionData> regionData_;
};

// The installed service's client, or null.
RoomClient* InstalledClient();

// A component's registration with the installed client: taken off again only while that same
// client is still installed, so a component outliving the service never touches a freed client.
class RoomListening {
 public:
  void Start(RoomListener& listener) {
    Stop(listener);
    client_ = InstalledClient();
    if (client_) client_->AddListener(&listener);
  }
  void Stop(RoomListener& listener) {
    if (client_ && client_ == InstalledClient()) client_->RemoveListener(&listener);
    client_ = nullptr;
  }
  RoomClient* client() const { return client_ == InstalledClient() ? client_ : nullptr; }

 private:
  RoomClient* client_ = nullptr;
};

}  // namespace rooms
