/*
 * Dresses a networked car from its owner's record and passes the owner's decal picture and horn to
 * the other clients. Start applies the record if it has come; SetModificationData then goes on to
 * the decal, which the owner sends as file bytes and the copies decode and paint. A coroutine
 * repeats the sending for a limited number of rounds, and a copy that gets no picture reports it
 * to the master. Two completion flags keep the dressing and the painting from running again until
 * something clears them.
 */
#include "multiplayer/PhotonVehicleManager.h"

#include "frame/AppValueNames.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/PaintPanelShared.h"
#include "multiplayer/PhotonPlayerDataSynchronization.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/files/Files.h"
#include "platform/files/Folders.h"
#include "platform/files/Jpeg.h"
#include "platform/paint/Material.h"
#include "platform/paint/Texture.h"
#include "platform/rooms/RoomService.h"

namespace {
rooms::RoomClient* Room() { return rooms::InstalledClient(); }
}  // namespace

bool PhotonVehicleManager::IsMine() const {
  rooms::RoomClient* room = Room();
  return photonView && room && photonView->ownerActor != 0 && photonView->ownerActor == room->LocalActor();
}

void PhotonVehicleManager::Awake() {
  engine::GameObject& root = transform().root().gameObject();
  if (auto* view = root.GetComponent<rooms::NetworkView>()) photonView = view;
  if (!vehicleManager) vehicleManager = gameObject().GetComponent<VehicleManager>();
  // Without a view no remote call can be registered, and the later methods that need one give up
  // on their own.
  if (!photonView) return;
  photonView->RegisterCall(kDecalCall, [this](int sender, const rooms::Arguments& a) { RPC_GetDecalTexture(sender, a); });
  photonView->RegisterCall(kDecalErrorCall,
                           [this](int sender, const rooms::Arguments& a) { RPC_MasterDecalLoadingError(sender, a); });
  photonView->RegisterCall(kHornCall, [this](int sender, const rooms::Arguments& a) { RPC_ModicationHorn(sender, a); });
}

void PhotonVehicleManager::OnEnable() {
  listening_.Start(*this);
}

void PhotonVehicleManager::OnDisable() {
  listening_.Stop(*this);
}

void PhotonVehicleManager::Start() {
  SetPlayerData();
  StartCoroutine(CheckLoadedSceneOtherPlayer());
}

void PhotonVehicleManager::SetPlayerData() {
  rooms::RoomClient* room = Room();
  PhotonPlayerDataSynchronization* sync = PhotonPlayerDataSynchronization::Instance.get();
  if (!room || !sync || !photonView) return;
  if (!room->Player(OwnerActor())) return;
  // When the record has not come yet, nothing is marked as done, so a later call can still dress
  // the car.
  if (const PlayerData* data = sync->GetPlayersData(OwnerActor())) SetModificationData(data->myVehicleData);
}

void PhotonVehicleManager::SetModificationData(const VehicleData& data) {
  // The car is dressed once. RPC_MasterDecalLoadingError lowers this flag when it wants the work
  // repeated.
  if (ModificationLoadingCompleted) return;
  ModificationLoadingCompleted = true;
  if (VehicleManager* car = vehicleManager.get()) {
    // Only the owner's own copy may wear this device's decal file; the others wait for the
    // owner's image.
    car->UseLocalDecalFile = IsMine();
    car->ModificationMain(data);
    car->DriverActivite(true);
  }
  // Kept for later: the resend rounds read it, and the spoiler and roof are redone from it after a
  // decal is painted.
  ownervehicleData = data;
  SetDecalTexture(data);
}

void PhotonVehicleManager::SetDecalTexture(const VehicleData& data) {
  if (!data.modification.ColorDecalActive) return;
  engine::Log::Info("PATHFILE->" + paint_panels::DecalFolderText());
  if (!files::FolderExists("DecalSavedOutput")) (void)files::CreateFolder("DecalSavedOutput");
  const std::string file = paint_panels::DecalFileRelative(engine::EnumName(data.vehicleID));
  // Stays without bytes if the file is missing or cannot be read. The owner sends it even so, and
  // that is how a copy learns there is no picture and reports it.
  rooms::RoomValue bytes;
  if (files::FileExists(file)) {
    if (auto content = files::ReadFile(file)) bytes = rooms::Bytes(content->begin(), content->end());
    engine::Log::Info("DECAL PATH TANIMLI");
  } else {
    engine::Log::Info("DECAL PATH TANIMSIZ");
  }
  // Every client gets this far for a car with a decal, but only the owner's copy sends.
  if (IsMine() && photonView) photonView->RPC(kDecalCall, rooms::CallTarget::AllBuffered, {bytes});
}

// Each round reopens the car to a new picture and the master to a new report, then the owner sends
// its decal again. Because cycles_ is a member, the rounds already used still count if the routine
// is started again.
engine::Routine PhotonVehicleManager::CheckLoadedSceneOtherPlayer() {
  while (cycles_ < kResendCycles) {
    co_await engine::WaitForSeconds(kResendSeconds);
    cycles_ += 1;
    DecalLoadedCompleted = false;
    answeredReport_ = false;
    if (IsMine() && ownervehicleData && ownervehicleData->modification.ColorDecalActive) SetDecalTexture(*ownervehicleData);
  }
}

void PhotonVehicleManager::RPC_GetDecalTexture(int sender, const rooms::Arguments& args) {
  // The owner already wears its local file, and a copy that has painted a picture ignores further
  // ones until the next round clears the flag.
  if (sender != OwnerActor() || IsMine() || DecalLoadedCompleted) return;
  const rooms::Bytes* bytes = args.size() == 1 ? rooms::ValueAs<rooms::Bytes>(args[0]) : nullptr;
  if (!bytes || bytes->empty()) {
    if (reportedMissingDecal_ || !photonView) return;
    // Set before sending, so the empty pictures of later rounds do not each cause another report.
    reportedMissingDecal_ = true;
    photonView->RPC(kDecalErrorCall, rooms::CallTarget::Master, {});
    return;
  }
  // A refused picture leaves the flag down, so the next one sent is tried.
  if (PhotonModificationSetDecal(*bytes)) DecalLoadedCompleted = true;
}

// Returns true only once the picture is on the car. Every failure returns before the material is
// touched, so the present look survives.
bool PhotonVehicleManager::PhotonModificationSetDecal(const rooms::Bytes& bytes) {
  engine::Log::Info("PhotonModificationSetDecal->" + std::to_string(bytes.size()));
  VehicleManager* car = vehicleManager.get();
  if (!car) return false;
  // The largest width and height accepted, 1024 without app values: a picture of 2048 by 1024 is
  // then refused although its height fits.
  const int size = AppValueNames::Held() ? AppValueNames::Held()->DecalTextureSize : 1024;
  // A peer's picture: bounded in bytes and in the size its header announces; a bad one keeps
  // the car's look and the next copy is still taken.
  files::JpegLimits limits;
  limits.maxBytes = kMaxDecalBytes;
  limits.maxWidth = size;
  limits.maxHeight = size;
  // The byte count is tested before decoding, so an oversized message costs no decoding work.
  auto image = bytes.size() <= kMaxDecalBytes
                   ? files::DecodeJpeg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), limits)
                   : std::nullopt;
  if (!image) {
    engine::Log::Warning("PhotonModificationSetDecal -> decal refused, the look stays");
    return false;
  }
  VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get();
  if (!cars) return false;
  const ColorSystem& colors = cars->defaultModifications.colorSystem;
  const ColorShaderProperties& props = colors.currentColorShaderProperties;
  const std::string folder = AppValueNames::Held() ? AppValueNames::Held()->VehicleModificationColorResourcesFolderName
                                                   : std::string("Coating");
  std::string path = folder;
  path.append("/").append(colors.CustomSkinAndDecalPaintMatResourcesName);
  const auto shared = world().resources().Load<paint::Material>(path);
  if (!shared) {
    engine::Log::Warning("PhotonModificationSetDecal -> no decal material");
    return false;
  }
  auto texture = std::make_shared<paint::Texture>("PhotonDecal", image->width, image->height);
  // The pixels are moved, not copied, so the decoded image must not be used after this.
  texture->pixels = std::move(image->pixels);
  shared->SetTexture(props.ShaderMainTexture, nullptr);
  shared->SetTexture(props.ShaderMainTexture, texture);
  shared->SetColor(props.ShaderMainColorString, engine::Color::White());
  shared->SetColor(props.ShaderOuterColorString, engine::Color::White());
  shared->SetFloat(props.ShaderReflectionValueString, props.ShaderReflectionValue);
  car->SetColorONVehicle(shared);
  // The loaded material was written in place and the next decal will write to it again. The copy
  // keeps this car's picture apart, and SetDecalMaterial puts it on the car later.
  car->currentMat = paint::Material::CopyOf(*shared);
  ReceivedDecalBytes = bytes.size();
  // The picture can arrive before the owner's record; there is then nothing to redo the spoiler
  // and roof from.
  if (ownervehicleData) {
    car->ModificationSpoiler(*ownervehicleData);
    car->ModificationRoof(*ownervehicleData);
  }
  StartCoroutine(SetDecalMaterial());
  return true;
}

engine::Routine PhotonVehicleManager::SetDecalMaterial() {
  co_await engine::WaitForSeconds(kDecalSwapSeconds);
  // The car is looked up again because it may have gone during the wait. If another decal came
  // meanwhile, currentMat is already the newer one.
  if (VehicleManager* car = vehicleManager.get(); car && car->currentMat) car->SetColorONVehicle(car->currentMat);
}

void PhotonVehicleManager::RPC_MasterDecalLoadingError(int, const rooms::Arguments&) {
  rooms::RoomClient* room = Room();
  // Several copies may report the same missing decal; the master answers once, until the next
  // resend round lowers answeredReport_.
  if (!room || !room->IsMaster() || answeredReport_) return;
  answeredReport_ = true;
  // Must be cleared before SetPlayerData, or SetModificationData would return at once.
  ModificationLoadingCompleted = false;
  DecalLoadedCompleted = false;
  SetPlayerData();
}

void PhotonVehicleManager::SetHorn(const std::string& text) {
  // A view still numbered 0 has no network identity to send through, and only the owner may change
  // its horn.
  if (!photonView || photonView->viewID() == 0 || !IsMine()) return;
  photonView->RPC(kHornCall, rooms::CallTarget::All, {text});
}

void PhotonVehicleManager::RPC_ModicationHorn(int sender, const rooms::Arguments& args) {
  const std::string* text = args.size() == 1 ? rooms::ValueAs<std::string>(args[0]) : nullptr;
  // Checked again on arrival, since the test in SetHorn binds only the sender's own client.
  if (sender != OwnerActor() || !text) return;
  // The text "1" passes true and "0" passes false; any text without the digit 0, even an empty
  // one, counts as true.
  if (VehicleManager* car = vehicleManager.get()) car->SetHorn(text->find('0') == std::string::npos);
}
