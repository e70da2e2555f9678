#pragma once
#include <optional>

#include "multiplayer/VehicleStateStream.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"
#include "platform/vehicle/VehicleController.h"

// The game's part of every networked car: its driving state carried to the other clients,
// and the in-match leave and the lost connection as the car sees them.
class PhotonPlayerController : public engine::Component, public rooms::StreamObserver, private rooms::RoomListener {
 public:
  engine::Ref<rooms::NetworkView> photonView;
  engine::Ref<vehicle::VehicleController> controller;

  bool IsMine() const;
  int OwnerActor() const { return photonView ? photonView->ownerActor : 0; }
  // The last state received, and when (local seconds); nothing before the first.
  const std::optional<VehicleStreamState>& Received() const { return received_; }

  rooms::Bytes WriteStream() override;
  void ReadStream(int sender, const rooms::Bytes& data, double arrival) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer& player, const rooms::PropertyTable& changes) override;
  void OnDisconnected(rooms::DisconnectCause cause) override;

  rooms::RoomListening listening_;
  std::optional<VehicleStreamState> received_;
  double arrival_ = 0;
  bool leaving_ = false;
};
