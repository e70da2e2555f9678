#pragma once
#include <string>
#include <vector>

#include "frame/LiveSlot.h"
#include "platform/engine/Routine.h"

// The multiplayer connection as the main menu and the backend sign-in see it: whether it is up,
// its figures and its regions. The connection manager claims the slot when it becomes the live one.
class MenuOnline : public LiveSlot<MenuOnline> {
 public:
  struct RegionsDataClass {
    std::string RegionCode;
    std::string RegionName;
  };

  // The regions the service offers; null until it has delivered them.
  virtual std::vector<RegionsDataClass>* GetRegionsList() = 0;
  virtual engine::Routine SetRegionsChange(std::string regionCode, bool bestRegion) = 0;
  virtual bool MenuNetworkActive() const = 0;
  virtual int MenuPing() const = 0;
  // The players online as shown: the service's count and the made-up ones.
  virtual int MenuPlayerCount() const = 0;
  virtual const std::string& MenuCurrentRegionCode() const = 0;
  virtual const std::string& MenuSelectedRegionName() const = 0;
  virtual void MenuSelectRegionName(const std::string& name) = 0;
  // Why the last connection failed or was lost, as the player reads it; "" when nothing failed.
  virtual std::string MenuConnectionProblem() const { return {}; }
  // Connects under the backend's player id and the shown name once the backend has signed in.
  virtual void ConnectToRegionMaster(std::string userID, std::string nickName) = 0;

 protected:
  MenuOnline() = default;
  MenuOnline(const MenuOnline&) = default;
  MenuOnline& operator=(const MenuOnline&) = default;
  virtual ~MenuOnline() = default;
};
