/*
 * Lets the player place a decal on the shown car by aiming a ray at its body, and keeps the
 * result. Start puts the paint components on the car and loads the stored placements; SetPrepare
 * supplies the stamp and painter, and edit mode hands orbit control from the garage camera to the
 * ray. In edit mode Update casts that ray, passes a hit to the painter and turns two-finger
 * touches into stamp size and angle. SaveDecal takes the painted picture to a JPEG file first and
 * to PlayerPrefs second, so a placement is stored only after its picture was written.
 */
#include "garage/DecalController.h"

#include <cmath>

#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/SaveFailureToast.h"
#include "frame/StorageFailure.h"
#include "frame/UIManager.h"
#include "frame/UIToastMessageController.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/CameraRotate.h"
#include "garage/GarageManager.h"
#include "garage/PaintPanelShared.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/files/Files.h"
#include "platform/files/Folders.h"
#include "platform/files/Jpeg.h"
#include "platform/json/Json.h"
#include "platform/paint/Camera.h"
#include "platform/paint/MaterialCloner.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/Paintable.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"
#include "texts/TextTable.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
// Limits for the stamp radius while pinching. From the starting 0.5, the fingers must close by 300
// units to reach the lower one, since each unit changes the radius by 0.001.
constexpr float kMinRadius = 0.2f;
constexpr float kMaxRadius = 4.0f;

int TextureSize() { return AppValueNames::Held() ? AppValueNames::Held()->DecalTextureSize : 1024; }

// Points into the dataset's shared working colours, not at a copy, and is null while no dataset
// exists, so callers must check it.
ColorShaderProperties* Working() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? &dataset->defaultModifications.colorSystem.currentColorShaderProperties : nullptr;
}

CameraRotate* GarageOrbit() {
  GarageManager* garage = GarageManager::Instance.get();
  engine::GameObject* pivot = garage ? garage->CameraPivot.get() : nullptr;
  return pivot ? pivot->GetComponent<CameraRotate>() : nullptr;
}

// Direction from the first finger to the second in degrees, between -180 and 180. Fingers at (0,
// 0) and (10, 10) give 45.
float FingerAngle(const input::Touch& a, const input::Touch& b) {
  return std::atan2(b.position.y - a.position.y, b.position.x - a.position.x) * kRadToDeg;
}

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void DecalController::Awake() { Instance = this; }

void DecalController::Start() {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  // With no shown car the paint set-up is skipped, but the stored states are still loaded.
  if (entry && entry->vehicleManager) SetPrepareVehicleForDecal(*entry->vehicleManager, entry->vehicleData);
  GetLoadDecalStates();
}

void DecalController::OnDisable() {
  if (VehicleManager* car = paint_panels::Applier()) SetRemoveVehicleForDecal(*car);
}

// Reuses the stamp and painter if this object already has them, so a repeated call does not stack
// components. It does put the radius back to 0.5, while the stamp's angle and picture stay as they
// were.
void DecalController::SetPrepare() {
  engine::GameObject& self = gameObject();
  paint::DecalStamp* stamp = self.GetComponent<paint::DecalStamp>();
  if (!stamp) stamp = &self.AddComponent<paint::DecalStamp>();
  paint::ScreenHitPainter* painter = self.GetComponent<paint::ScreenHitPainter>();
  if (!painter) painter = &self.AddComponent<paint::ScreenHitPainter>();
  // Only the cars' layer takes the stamp.
  int vehicleLayer = 0;
  if (VehicleManager* car = paint_panels::Applier()) vehicleLayer = car->gameObject().layer;
  // The painter takes a bit mask, not a layer number: layer 8 becomes 256. Without a car the mask
  // is 1, which is layer 0.
  painter->Layers = 1 << vehicleLayer;
  painter->camera = paint::Camera::main();
  painter->ShowPreview = true;
  painter->Spacing = 100;
  painter->orientation = paint::ScreenHitPainter::Orientation::CameraView;
  painter->RelativeToCameraUp = true;
  stamp->Radius = 0.5f;
  p3dPaintDecal = stamp;
  p3dHitScreen = painter;
}

// The choice is remembered even before SetPrepare has supplied a stamp, but the stamp's picture is
// set only if the stamp exists at this moment.
void DecalController::SetSelectedSprite(std::shared_ptr<const engine::Sprite> sprite, ModificationDecalID id) {
  SelectedDecalID = id;
  SelectedSprite = sprite;
  if (paint::DecalStamp* stamp = p3dPaintDecal.get()) {
    auto picture = sprite ? std::dynamic_pointer_cast<const paint::Texture>(sprite->texture) : nullptr;
    if (picture && picture->HasPixels()) {
      stamp->texture = std::move(picture);
      return;
    }
    // A picture known by name only: the stamp paints its mark, coloured per decal.
    stamp->texture = std::make_shared<paint::Texture>(sprite ? sprite->name : std::string(engine::EnumName(id)), 0, 0);
    // The colour is worked out from the id alone, so a decal keeps the same mark each time. Id 1
    // gives 53, 177, 189 out of 255, and id 2 gives 106, 18, 218.
    const int n = static_cast<int>(id);
    stamp->MarkColor = {static_cast<float>((n * 53) % 256) / 255.0f, static_cast<float>((n * 97 + 80) % 256) / 255.0f,
                        static_cast<float>((n * 29 + 160) % 256) / 255.0f, 1};
  }
}

// True forces edit mode on. False does not mean off: it flips the current mode, so the same call
// both enters and leaves editing.
void DecalController::SetDecalEditMode(bool SetButtonEdit) {
  isEdit = SetButtonEdit ? true : !isEdit;
  SetDecalEditCameraMode();
}

// Gives the drag controls to one orbit at a time: the garage camera's outside edit mode, the ray's
// inside it. If both were enabled, one drag would move the view and the decal together.
void DecalController::SetDecalEditCameraMode() {
  CameraRotate* orbit = GarageOrbit();
  if (orbit) orbit->SetEnabled(!isEdit);
  // The ray object is made on first use, starting at the camera pivot's place, and is kept for
  // later edits.
  if (!rayObject) {
    engine::GameObject& ray = world().CreateObject("Ray_EditMode", &transform());
    GarageManager* garage = GarageManager::Instance.get();
    if (engine::GameObject* pivot = garage ? garage->CameraPivot.get() : nullptr) {
      ray.transform().SetPosition(pivot->transform().position());
      ray.transform().SetRotation(pivot->transform().rotation());
    }
    ray.AddComponent<CameraRotate>();
    rayObject = &ray;
  }
  CameraRotate* rayOrbit = rayObject->GetComponent<CameraRotate>();
  if (!rayOrbit) return;
  rayOrbit->SetEnabled(isEdit);
  // Settings are copied only on entering edit mode, and each time anew, so the ray orbit starts
  // from the garage camera's present angles and distance. On leaving, the ray keeps its own.
  if (!isEdit || !orbit) return;
  rayOrbit->targetObject = orbit->targetObject;
  rayOrbit->targetOffset = orbit->targetOffset;
  rayOrbit->averageDistance = orbit->averageDistance;
  rayOrbit->maxDistance = orbit->maxDistance;
  rayOrbit->minDistance = orbit->minDistance;
  rayOrbit->xSpeed = orbit->xSpeed;
  rayOrbit->ySpeed = orbit->ySpeed;
  rayOrbit->zoomSpeed = orbit->zoomSpeed;
  rayOrbit->panSpeed = orbit->panSpeed;
  rayOrbit->zoomDampening = orbit->zoomDampening;
  rayOrbit->rotateOnOff = orbit->rotateOnOff;
  rayOrbit->xDeg = orbit->xDeg;
  rayOrbit->yDeg = orbit->yDeg;
  rayOrbit->firstpoint = orbit->firstpoint;
  rayOrbit->secondpoint = orbit->secondpoint;
  rayOrbit->xAngTemp = orbit->xAngTemp;
  rayOrbit->yAngTemp = orbit->yAngTemp;
  rayOrbit->RotateSpeed = orbit->RotateSpeed;
  rayOrbit->targetObjectStartPos = orbit->targetObjectStartPos;
  rayOrbit->targetObjectStartRot = orbit->targetObjectStartRot;
  rayOrbit->targetObjectStartMaxDistance = orbit->targetObjectStartMaxDistance;
  rayOrbit->targetObjectStartMinDistance = orbit->targetObjectStartMinDistance;
  rayOrbit->targetPos = orbit->targetPos;
  rayOrbit->targetRot = orbit->targetRot;
  rayOrbit->targetMaxDistance = orbit->targetMaxDistance;
  rayOrbit->targetMinDistance = orbit->targetMinDistance;
  rayOrbit->AnimationSpeed = orbit->AnimationSpeed;
  // These four are fixed for the ray instead of being taken from the garage camera, so changing
  // the camera's own limits does not reach the edit ray.
  rayOrbit->yMinLimit = -2;
  rayOrbit->yMaxLimit = 90;
  rayOrbit->AutomaticRotateActive = false;
  rayOrbit->inverseActive = true;
}

// Chooses what lies under the decal and then fits the exterior body with the components that make
// it paintable. Plain paint gives a flat base colour, a skin or an earlier decal gives the texture
// the car wears now, and with none of these the base is left alone.
void DecalController::SetPrepareVehicleForDecal(VehicleManager& vehicleManager, const VehicleData& vehicleData) {
  const Modification& m = vehicleData.modification;
  ColorShaderProperties* working = Working();
  const std::string slotName = working ? working->ShaderMainTexture : std::string("_MainTex");
  bool hasBase = true;
  engine::Color baseColor = engine::Color::White();
  std::shared_ptr<const paint::Texture> baseTexture;
  if (m.ColorPaintActive) {
    if (AppValueFlags::Held()) baseColor = AppValueFlags::Held()->ColorEditForDecalUITemoColor;
  } else if (m.ColorSkinActive || m.ColorDecalActive) {
    // Taken before the FakeModificationColorAdvanced call below, so the base is the texture the
    // car wore on entry.
    if (vehicleManager.currentMat) baseTexture = vehicleManager.currentMat->GetTexture(slotName);
  } else {
    hasBase = false;
  }
  if (working) vehicleManager.FakeModificationColorAdvanced(vehicleData, *working, false, false, true, "");

  paint::MeshRenderer* body = vehicleManager.CarPaintMeshsExt.get();
  if (!body) return;
  engine::GameObject& paintObject = body->gameObject();
  paint::PaintableTexture* texture = paintObject.GetComponent<paint::PaintableTexture>();
  if (!texture) texture = &paintObject.AddComponent<paint::PaintableTexture>();
  texture->SlotIndex = vehicleManager.CarPaintMeshsExtIndex;
  texture->SlotName = slotName;
  texture->coord = paint::PaintableTexture::Coord::First;
  texture->Width = 1024;
  texture->Height = 1024;
  // Manual, because SaveDecal does the storing itself as the car's decal image.
  texture->saveLoad = paint::PaintableTexture::SaveLoad::Manual;
  if (hasBase) {
    texture->BaseColor = baseColor;
    texture->BaseTexture = baseTexture;
  }
  p3dPaintableTexture = texture;
  paint::MaterialCloner* cloner = paintObject.GetComponent<paint::MaterialCloner>();
  if (!cloner) cloner = &paintObject.AddComponent<paint::MaterialCloner>();
  // Must be the same material index as the texture's SlotIndex above, so that the cloned material
  // is the one being painted.
  cloner->Index = vehicleManager.CarPaintMeshsExtIndex;
  paint::Paintable* paintable = paintObject.GetComponent<paint::Paintable>();
  if (!paintable) paintable = &paintObject.AddComponent<paint::Paintable>();
  paintable->surfaceCenter = PaintSurfaceCenter;
  paintable->surfaceSize = PaintSurfaceSize;
  // Activation comes last, when the texture, the cloner and the surface box are all set.
  paintable->Activate();
}

// Undoes SetPrepareVehicleForDecal. Each component is looked up first, so a car that was never
// prepared passes through unchanged.
void DecalController::SetRemoveVehicleForDecal(VehicleManager& vehicleManager) {
  paint::MeshRenderer* body = vehicleManager.CarPaintMeshsExt.get();
  if (!body) return;
  engine::GameObject& paintObject = body->gameObject();
  if (auto* c = paintObject.GetComponent<paint::PaintableTexture>()) world().Destroy(c);
  if (auto* c = paintObject.GetComponent<paint::MaterialCloner>()) world().Destroy(c);
  if (auto* c = paintObject.GetComponent<paint::Paintable>()) world().Destroy(c);
}

void DecalController::Update() {
  // During a two-finger gesture the twist stays relative to the angle it started from.
  if (EditStep()) return;
  // Outside a gesture this follows the stamp, so the next twist starts from the angle the stamp
  // already has.
  if (paint::DecalStamp* stamp = p3dPaintDecal.get()) tempAngle = stamp->Angle;
}

// One frame of editing: the ray moves the decal, then two fingers may resize and turn it. The
// result tells Update to hold tempAngle still, which the angle sum below depends on.
bool DecalController::EditStep() {
  if (!isEdit || !rayObject) return false;
  paint::DecalStamp* stamp = p3dPaintDecal.get();
  paint::ScreenHitPainter* painter = p3dHitScreen.get();
  const engine::Transform& ray = rayObject->transform();
  const engine::Vector3 forward = ray.rotation() * engine::Vector3{0, 0, 1};
  // The body is a mesh the headless physics does not meet, so the ray goes to the paint surfaces.
  paint::PaintHit hit;
  if (paint::Paintable::Raycast(world(), ray.position(), forward, &hit) && painter) {
    // The painter's own camera is preferred, then the main one. With neither, the hit is painted
    // directly, and rayTemasPos holds a world point instead of a screen point.
    if (paint::Camera* camera = painter->camera ? painter->camera.get() : paint::Camera::main()) {
      rayTemasPos = camera->WorldToScreenPoint(hit.point);
      painter->HandleHitPoint(true, 1, {rayTemasPos.x, rayTemasPos.y});
    } else {
      rayTemasPos = hit.point;
      painter->PaintAt(hit, true);
    }
  }
  CameraRotate* rayOrbit = rayObject->GetComponent<CameraRotate>();
  if (input::Input::touchCount() == 2 && stamp) {
    // The ray's orbit is stopped during the gesture, otherwise the same two fingers would also
    // move the decal over the car.
    if (rayOrbit) rayOrbit->SetEnabled(false);
    TouchZero = input::Input::GetTouch(0);
    TouchOne = input::Input::GetTouch(1);
    // The reference angle is taken once, when the second finger lands. It is scaled by
    // TouchAngleSpeed like the later reading, so the two cancel and the stamp does not jump at the
    // start.
    if (TouchOne.phase == input::TouchPhase::Began) firstTempAngle = TouchAngleSpeed * FingerAngle(TouchZero, TouchOne);
    // Position less this frame's movement is where the finger was a frame ago. Comparing the two
    // finger distances gives the pinch without storing anything between frames.
    const engine::Vector2 zeroBefore{TouchZero.position.x - TouchZero.deltaPosition.x,
                                     TouchZero.position.y - TouchZero.deltaPosition.y};
    const engine::Vector2 oneBefore{TouchOne.position.x - TouchOne.deltaPosition.x,
                                    TouchOne.position.y - TouchOne.deltaPosition.y};
    const float previous = Distance(zeroBefore, oneBefore);
    const float current = Distance(TouchZero.position, TouchOne.position);
    diff = {TouchOne.position.x - TouchZero.position.x, TouchOne.position.y - TouchZero.position.y, 0};
    // Fingers going from 100 to 300 units apart add 0.2, so a radius of 0.5 becomes 0.7. The
    // limits are applied after each step, so the radius cannot build up beyond them.
    stamp->Radius += (current - previous) * 0.001f;
    if (stamp->Radius <= kMinRadius) stamp->Radius = kMinRadius;
    if (stamp->Radius >= kMaxRadius) stamp->Radius = kMaxRadius;
    // With a speed of 3, a stamp at 15 degrees and fingers turning from 10 to 20 degrees, this is
    // 15 + 60 - 30 = 45: a twist of 10 turns the stamp by 30.
    stamp->Angle = tempAngle + TouchAngleSpeed * FingerAngle(TouchZero, TouchOne) - firstTempAngle;
    return true;
  }
  // Gives the orbit back once the gesture is over. Edit mode is certain here because of the check
  // at the top, so this cannot wake the ray's orbit outside editing.
  if (rayOrbit && !rayOrbit->enabled()) rayOrbit->SetEnabled(true);
  return false;
}

void DecalController::GetLoadDecalStates() {
  const std::string key = paint_panels::DecalStatesKey(paint_panels::VehicleIDName());
  if (!prefs::PlayerPrefs::HasKey(key)) return;
  // Read into a separate value, so text that fails to parse leaves the states in memory whole. A
  // missing key leaves them unchanged too.
  DecalStates loaded;
  if (auto r = json::Read(prefs::PlayerPrefs::GetString(key), loaded); !r) {
    engine::Log::Error("GetLoadDecalStates -> " + key + " could not be read: " + r.error);
    return;
  }
  decalStates = std::move(loaded);
}

void DecalController::SetAddDecalStates(VehicleManager&, engine::Vector3 position, engine::Vector3 rotation,
                                        float scale, float angle, ModificationDecalID id,
                                        std::vector<std::uint8_t> bytes) {
  DecalState state;
  state.SavedPos = position;
  state.SavedRot = rotation;
  state.SavedScale = scale;
  state.SavedAngle = angle;
  state.modificationDecalID = std::string(engine::EnumName(id));
  state.DecalTexture = std::move(bytes);
  // The image file and the newest state hold the whole picture; older states keep only their
  // placement, so the stored value stays about one picture in size.
  for (DecalState& older : decalStates.decalState) older.DecalTexture.clear();
  decalStates.decalState.push_back(std::move(state));
  SetSaveDecalStates();
}

std::string DecalController::SaveFailedHint(LanguageList language) {
  return TextTable::Game().Named("ToastDecalNotSavedText", language);
}

std::string DecalController::SaveFailedHint(LanguageList language, StorageFailure failure) {
  return storage_failure::WithReason(SaveFailedHint(language), failure, language);
}

void DecalController::ShowSaveFailed() {
  UIToastMessageController* toasts = UIToastMessageController::Instance.get();
  const LanguageManager* texts = LanguageManager::Instance.get();
  // What failed and why, under the short word the design shows.
  const std::string hint = SaveFailedHint(SaveFailureToast::ShownLanguage(), saveFailure_);
  // Needs both the toast controller and the texts; if either is missing, no message appears.
  if (toasts && texts) toasts->ShowToast(ToastType::Short, texts->FailText + "\n" + hint, engine::Color::Black());
}

// The key comes from the car that paint_panels names at this moment, so that must still be the car
// the states belong to. Reading back at once makes the memory hold what was stored.
void DecalController::SetSaveDecalStates() {
  prefs::PlayerPrefs::SetString(paint_panels::DecalStatesKey(paint_panels::VehicleIDName()), json::Write(decalStates));
  GetLoadDecalStates();
}

// Encodes, makes the folder if needed and writes the file. On failure the reason stays in
// saveFailure_, where ShowSaveFailed picks it up.
std::optional<std::vector<std::uint8_t>> DecalController::SaveTexture(const paint::Texture& texture,
                                                                      const VehicleData& vehicleData) {
  files::RgbImage image;
  image.width = texture.width;
  image.height = texture.height;
  image.pixels = texture.pixels;
  const auto encoded = files::EncodeJpeg(image);
  const std::string folder = paint_panels::DecalFolderText();
  engine::Log::Info("PATHFILE->" + folder);
  int error = 0;
  // The result of creating the folder is ignored on purpose: the next check asks whether the
  // folder exists, and that decides.
  if (!files::FolderExists("DecalSavedOutput")) (void)files::CreateFolder("DecalSavedOutput", error);
  const std::string name(engine::EnumName(vehicleData.vehicleID));
  bool written = files::FolderExists("DecalSavedOutput") && encoded;
  if (written) written = files::WriteFileAtomic(paint_panels::DecalFileRelative(name), *encoded, error) == files::Status::Ok;
  if (!written) {
    // A picture that could not be encoded sets no error code of its own, so the reason then comes
    // from whatever error held before, 0 at the start.
    saveFailure_ = storage_failure::FromError(error);
    engine::Log::Info("DECAL KAYIR YAPILAMADI");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(encoded->begin(), encoded->end());
  engine::Log::Info(std::to_string(bytes.size() / 1024) + "Kb was saved as: " + folder);
  return bytes;
}

// The car comes as a Ref and the record as a copy because the routine outlives the call. The
// caller's saved flag must stay valid while it runs.
engine::Routine DecalController::SaveDecal(engine::Ref<VehicleManager> vehicleManager, VehicleData vehicleData,
                                           std::function<bool()> commit, bool* saved) {
  *saved = false;
  paint::PaintableTexture* paintable = p3dPaintableTexture.get();
  std::shared_ptr<paint::Texture> shown = paintable ? paintable->CopyCurrentToBase() : nullptr;
  const int size = TextureSize();
  paint::Texture readBack("DecalReadBack", size, size);
  // Starts all white at three bytes per pixel, 3,145,728 bytes for a side of 1024. Rows and
  // columns the shown picture does not reach stay white, and a larger picture is cut to its first
  // corner.
  readBack.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 3, 255);
  if (shown && shown->HasPixels()) {
    // Read from (0, 0) at the render picture's own size into the RGB picture at (0, 0).
    const int w = std::min(shown->width, size), h = std::min(shown->height, size);
    // Copied row by row because the two widths may differ. From a picture 1024 wide into one 2048
    // wide, row 1 starts at byte 3072 in the source and at 6144 in the target.
    for (int y = 0; y < h; ++y) {
      const auto* from = &shown->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shown->width) * 3];
      std::copy(from, from + static_cast<std::size_t>(w) * 3,
                readBack.pixels.begin() + static_cast<long>(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) * 3));
    }
  }
  std::optional<std::vector<std::uint8_t>> bytes = SaveTexture(readBack, vehicleData);
  VehicleManager* car = vehicleManager.get();
  if (!bytes) {
    ShowSaveFailed();
  } else if (car && (!commit || commit())) {
    engine::Vector3 position{}, rotation{};
    // If edit mode was never entered there is no ray, and the placement is stored as zeros.
    if (rayObject) {
      position = rayObject->transform().position();
      rotation = EulerAngles(rayObject->transform().rotation());
    }
    const float radius = p3dPaintDecal ? p3dPaintDecal->Radius : 0;
    const float angle = p3dPaintDecal ? p3dPaintDecal->Angle : 0;
    SetAddDecalStates(*car, position, rotation, radius, angle, SelectedDecalID, std::move(*bytes));
    *saved = true;
  }
  // The saved flag already has its final value before this wait; only the panel's reload is
  // delayed.
  co_await engine::WaitForSeconds(0.5);
  co_await engine::NextFrame{};
  if (UIManager* manager = UIManager::Instance.get()) manager->UIReloadModificationWrap();
}
