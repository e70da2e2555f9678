#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "frame/ModificationDecalID.h"
#include "frame/StorageFailure.h"
#include "frame/VehicleData.h"
#include "garage/DecalStates.h"
#include "texts/LanguageList.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/input/Input.h"
#include "platform/paint/DecalStamp.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/paint/ScreenHitPainter.h"
#include "platform/paint/Texture.h"

class VehicleManager;

// Lives inside the wrap panel. Makes the shown car's exterior paint a paintable picture,
// keeps the selected decal's stamp where the edit ray meets the car (pinch sizes it, a twist
// turns it), and on a save writes the picture as the car's decal image and appends the
// placement to the car's decal states.
class DecalController : public engine::Component {
 public:
  // What the toast of a decal that could not be saved says, in that language, and with why.
  static std::string SaveFailedHint(LanguageList language);
  static std::string SaveFailedHint(LanguageList language, StorageFailure failure);
  static inline engine::Ref<DecalController> Instance;

  std::shared_ptr<const engine::Sprite> SelectedSprite;
  bool isEdit = false;
  engine::Ref<engine::GameObject> rayObject;
  engine::Ref<paint::ScreenHitPainter> p3dHitScreen;
  engine::Ref<paint::PaintableTexture> p3dPaintableTexture;
  engine::Ref<paint::DecalStamp> p3dPaintDecal;
  engine::Vector3 rayTemasPos{};
  DecalStates decalStates;
  ModificationDecalID SelectedDecalID{};
  bool activeCameraRotate = false;
  engine::Vector3 diff{};
  float tempAngle = 0;
  float firstTempAngle = 0;
  input::Touch TouchZero;
  input::Touch TouchOne;
  float TouchAngleSpeed = 3;

  // The car's paint surface as the headless paint set sees it: a box around the body.
  engine::Vector3 PaintSurfaceCenter{0, 0.75f, 0};
  engine::Vector3 PaintSurfaceSize{1.8f, 1.5f, 4.4f};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void SetPrepare();
  void SetSelectedSprite(std::shared_ptr<const engine::Sprite> sprite, ModificationDecalID id);
  void SetDecalEditMode(bool SetButtonEdit);
  void SetDecalEditCameraMode();
  void SetPrepareVehicleForDecal(VehicleManager& vehicleManager, const VehicleData& vehicleData);
  void SetRemoveVehicleForDecal(VehicleManager& vehicleManager);
  void GetLoadDecalStates();
  void SetAddDecalStates(VehicleManager& vehicleManager, engine::Vector3 position, engine::Vector3 rotation,
                         float scale, float angle, ModificationDecalID id, std::vector<std::uint8_t> bytes);
  void SetSaveDecalStates();
  // Writes the picture as the car's decal image; the JPEG bytes written, nothing when the
  // picture could not be encoded or written.
  std::optional<std::vector<std::uint8_t>> SaveTexture(const paint::Texture& texture, const VehicleData& vehicleData);
  // Writes the shown picture as the car's decal image. Only once it is written does `commit`
  // run (the charge and the decal mode), and only when that agrees is the placement added to
  // the decal states; `saved` tells the caller. The panel reloads either way.
  engine::Routine SaveDecal(engine::Ref<VehicleManager> vehicleManager, VehicleData vehicleData,
                            std::function<bool()> commit, bool* saved);

 private:
  // The player's word that the decal was not saved, and why.
  void ShowSaveFailed();
  // True in a frame of a two-finger gesture.
  bool EditStep();

  StorageFailure saveFailure_ = StorageFailure::Other;
};
