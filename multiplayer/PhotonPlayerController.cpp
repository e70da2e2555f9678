/*
 * Carries one car's driving state between clients and ends the match for it when its player leaves
 * or the connection drops. On the owner's device WriteStream captures the car; on the others
 * ReadStream keeps the newest accepted state with its arrival time, and FixedUpdate glides the
 * transform toward it. Which side a car is on is decided by IsMine at each call, so the view has
 * to be set before the callbacks can treat a car as local.
 */
#include "multiplayer/PhotonPlayerController.h"

#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/RoomService.h"

namespace {
rooms::RoomClient* Room() { return rooms::InstalledClient(); }
}  // namespace

// Actor 0 counts as no owner, so such a car is nobody's even if LocalActor() returned 0 too.
// Without a view or a room client the car is handled as a copy.
bool PhotonPlayerController::IsMine() const {
  rooms::RoomClient* room = Room();
  return photonView && room && photonView->ownerActor != 0 && photonView->ownerActor == room->LocalActor();
}

void PhotonPlayerController::Awake() {
  if (auto* view = transform().root().gameObject().GetComponent<rooms::NetworkView>()) photonView = view;
  if (!controller) controller = gameObject().GetComponent<vehicle::VehicleController>();
}

void PhotonPlayerController::OnEnable() {
  listening_.Start(*this);
}

void PhotonPlayerController::OnDisable() {
  listening_.Stop(*this);
}

void PhotonPlayerController::Start() {
  vehicle::VehicleController* car = controller.get();
  if (!car) return;
  // A copy is driven by its owner's stream, never by this device's controls.
  car->externalController = !IsMine();
  if (!IsMine()) {
    car->canControl = false;
    // Solid to the own car, but its owner's physics moves it: late and in glides, so it would
    // throw what it met with speeds that no car had.
    if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
      body->isKinematic = true;
      body->carriesOnContact = false;
    }
  }
}

rooms::Bytes PhotonPlayerController::WriteStream() {
  vehicle::VehicleController* car = controller.get();
  if (!car) return {};
  return WriteVehicleState(CaptureVehicleState(*car, gameObject().GetComponent<physics::Rigidbody>()));
}

void PhotonPlayerController::ReadStream(int sender, const rooms::Bytes& data, double arrival) {
  vehicle::VehicleController* car = controller.get();
  // Only the owner's data moves a copy. Data that cannot be read for this car's wheel count is
  // dropped below, and the previous state stays in use.
  if (!car || IsMine() || sender != OwnerActor()) return;
  auto state = ReadVehicleState(data, car->Wheels().size());
  if (!state) return;
  received_ = std::move(*state);
  arrival_ = arrival;
}

void PhotonPlayerController::FixedUpdate() {
  vehicle::VehicleController* car = controller.get();
  if (!car || IsMine() || !received_) return;
  rooms::RoomClient* room = Room();
  // The room client stamps arrivals on the game clock.
  const double age = room ? world().clock().Now() - arrival_ : 0;
  const float step = static_cast<float>(world().time().fixedDeltaTime);
  // An arrival of 12.00 read at 12.05 gives an age of 0.05 seconds. The glide starts from the pose
  // shown now, so the result depends on the previous step as well as on the received state.
  const VehiclePose pose = GlideToward({transform().position(), transform().rotation()}, *received_, age, step);
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
  ApplyVehicleState(*received_, *car);
}

void PhotonPlayerController::OnPlayerPropertiesChanged(const rooms::RoomPlayer& player, const rooms::PropertyTable& changes) {
  const bool* leave = rooms::Find<bool>(changes, PhotonMultiplayerManager::PLAYER_LEAVE);
  // Passes only for a true flag on the local player's own car, and once: leaving_ stops a repeated
  // change from starting a second disconnect.
  if (!leave || !*leave || !player.isLocal || !IsMine() || leaving_) return;
  leaving_ = true;
  if (PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get()) {
    // Started on the manager, not on this component, because the car's whole root object is
    // destroyed just below.
    manager->StartCoroutine(manager->DisconnectAndLoad());
  }
  rooms::NetworkObjects::Destroy(transform().root().gameObject());
}

void PhotonPlayerController::OnDisconnected(rooms::DisconnectCause cause) {
  if (cause == rooms::DisconnectCause::None) return;
  std::string line = "OnDisconnected -> PhotonPlayerController -> ";
  line.append(rooms::DisconnectCauseName(cause));
  engine::Log::Info(line);
  if (PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get()) manager->SetLeaveRoom();
}
