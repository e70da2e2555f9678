#pragma once
#include <optional>
#include <string>

#include "frame/VehicleData.h"
#include "frame/VehicleManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"

// On every networked car: dresses the copy once from its owner's record, exchanges the
// owner's decal image and relays the horn.
class PhotonVehicleManager : public engine::Component, private rooms::RoomListener {
 public:
  static constexpr const char* kDecalCall = "RPC_GetDecalTexture";
  static constexpr const char* kDecalErrorCall = "RPC_MasterDecalLoadingError";
  static constexpr const char* kHornCall = "RPC_ModicationHorn";
  static constexpr int kResendCycles = 6;
  static constexpr double kResendSeconds = 5;
  static constexpr double kDecalSwapSeconds = 3;
  static constexpr std::size_t kMaxDecalBytes = 2u * 1024u * 1024u;

  engine::Ref<rooms::NetworkView> photonView;
  engine::Ref<VehicleManager> vehicleManager;
  bool ModificationLoadingCompleted = false;
  bool DecalLoadedCompleted = false;
  std::optional<VehicleData> ownervehicleData;
  // Size of the owner's decal image last put on this copy; 0 while none is on.
  std::size_t ReceivedDecalBytes = 0;

  void SetPlayerData();
  void SetModificationData(const VehicleData& data);
  void SetDecalTexture(const VehicleData& data);
  void RPC_GetDecalTexture(int sender, const rooms::Arguments& args);
  // True when the bytes were a decal and are on the body now.
  bool PhotonModificationSetDecal(const rooms::Bytes& bytes);
  void RPC_MasterDecalLoadingError(int sender, const rooms::Arguments& args);
  void SetHorn(const std::string& text);
  void RPC_ModicationHorn(int sender, const rooms::Arguments& args);
  engine::Routine CheckLoadedSceneOtherPlayer();
  engine::Routine SetDecalMaterial();

  // This client owns the car.
  bool IsMine() const;
  int OwnerActor() const { return photonView ? photonView->ownerActor : 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer&, const rooms::PropertyTable&) override { SetPlayerData(); }

  rooms::RoomListening listening_;
  float cycles_ = 0;
  // A copy reports a missing decal once; the master answers one report per resend cycle.
  bool reportedMissingDecal_ = false;
  bool answeredReport_ = false;
};
