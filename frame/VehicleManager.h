#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/DefaultModifications.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/VehicleData.h"
#include "frame/VehicleExtra.h"
#include "frame/VehicleID.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/hud/NavigationElementSettings.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/physics/WheelCollider.h"

namespace vehicle {
class VehicleController;
}

// The component on every car object: the garage's models, the cars of the cities, of a match
// and of the showcase. It turns a car record into the car's look (paint, skin or decal, parts,
// wheels, neon, camber and ride height), previews single changes without touching the record,
// and switches the car's extras (driver figure, horn, parking sensor, shadow, minimap entry).
//
// The look lives only in the car's objects; MyVehicleData and currentMat are the only state
// kept here. Unknown part names, missing templates and out-of-range slots or colour indices
// leave that part as it is and are logged.
class VehicleManager : public engine::Component {
 public:
  // Per-car spoiler scales (editor data).
  struct ModificationSettings {
    struct SpoilerSettings {
      ModificationSpoilerID modificationSpoilerID{};
      engine::Vector3 modificationSpoilerStaticScale{1, 1, 1};
    };
    std::vector<SpoilerSettings> spoilerSettings;
  };

  VehicleID vehicleID{};
  // The record last applied by ModificationMain, with what the applier filled in.
  VehicleData MyVehicleData;
  engine::Ref<paint::MeshRenderer> CarPaintMeshsExt;
  int CarPaintMeshsExtIndex = 0;
  engine::Ref<paint::MeshRenderer> CarPaintMeshsInt;  // optional
  int CarPaintMeshsIntIndex = 0;
  // The blob under the car: child 0 the plain shadow, child 1 the neon glow.
  engine::Ref<engine::GameObject> CarShadowPrefab;
  engine::Color CarShadowDefaultColor{0, 0, 0, 0.6f};
  engine::Ref<engine::GameObject> HornPrefab;
  std::vector<engine::Ref<physics::WheelCollider>> wheelColliders;  // filled when the car starts
  float TimerForWheelIsGroundedTimer = 0.5f;
  float TimerForWheelIsGroundedTime = 0;
  engine::Ref<engine::GameObject> SpoilerParent;
  engine::Ref<engine::GameObject> RoofParent;
  engine::Ref<engine::GameObject> RoofLDoubleParent;
  engine::Ref<engine::GameObject> RoofRDoubleParent;
  engine::Ref<engine::GameObject> SensorParent;  // found when the car wakes
  // The car's own copy of its body material; spoiler and roof parts take it.
  std::shared_ptr<paint::Material> currentMat;
  // A match copy of another player's car must not wear this device's decal file for the same
  // model: it shows the bare decal material until the owner's image arrives.
  bool UseLocalDecalFile = true;
  std::shared_ptr<const hud::NavigationElementSettings> HUDNavigationElementSettings;
  engine::Ref<VehicleDriverFigure> driverInVehicleController;  // found when the car wakes
  bool driverActiveSpecialTime = false;
  ModificationSettings modificationSpoilerSettings;
  engine::Ref<engine::GameObject> ChassisJoint;    // found 2 s after the start
  engine::Ref<engine::GameObject> ContactSparkle;  // found when the car wakes

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // The whole look, in order: paint, spoiler, roof, wheels, neon, tuning.
  void ModificationMain(VehicleData vehicleData);

  // The single steps; the customization screens call them to restore the saved look.
  // A record without a paint flag is resolved from its colour name; when it is the player's
  // own record of that car, the resolved flags are stored.
  void ModificationColorAdvanced(const VehicleData& vehicleData);
  void ModificationSpoiler(const VehicleData& vehicleData);
  void ModificationRoof(const VehicleData& vehicleData);
  // An empty wheel name takes the catalogue's wheel of the car.
  void ModificationWheel(const VehicleData& vehicleData);
  void ModificationNeon(const VehicleData& vehicleData);
  void ModificationTuningSettings(const VehicleData& vehicleData);

  // Picks the body material for the flags (paint before skin before decal), writes the
  // working paint values of the catalogue and returns the car's new copy (also currentMat).
  // Null when no flag is set or the body material is missing.
  std::shared_ptr<paint::Material> GetCurrentMaterial(const VehicleData& vehicleData, bool UIColor, bool UISkins,
                                                      bool UIDecal);
  // Builds the body material from the given working values and shows it; the decal image is
  // taken from its file when the record's decal flag is set.
  void FakeModificationColorAdvanced(const VehicleData& vehicleData, const ColorShaderProperties& colorShaderProperties,
                                     bool UIColor, bool UISkins, bool UIDecal, std::string_view ShaderMainTexture);
  // Puts the material on both paint slots.
  void SetColorONVehicle(std::shared_ptr<paint::Material> mat);

  // Tuning: front wheels, all other wheels; a distance of 0 or below becomes 0.05.
  void SetFrontCamber(float camberAngle);
  void SetRearCamber(float camberAngle);
  void SetFrontSuspensionsDistances(float distance);
  void SetRearSuspensionsDistances(float distance);

  // Previews: show a part without touching the record; an empty or unknown id shows none
  // (wheels: leaves the fitted ones).
  void FakeModificationSpoiler(std::string_view UISetModificationID, int MatIndex);
  void FakeModificationRoof(std::string_view UISetModificationID, int MatIndex, bool doubleSided);
  void FakeModificationWheel(std::string_view UISetModificationID, float wheelScale, int currentWheelColorIndex);
  void FakeModificationNeon(bool defaultActive, engine::Color neonColor);
  // One resource material ("folder/name") on the paint slots; currentMat stays.
  void FakeShowColors(std::string_view materialPathName);
  void ModificationColor(std::string_view materialPathName);

  // Extras.
  void DriverActivite(bool active);
  void SetHorn(bool hornActive);
  void SetSensor(bool active);
  // Registers the car with the scene's minimap: as the player (the map follows it) or as a
  // marker with HUDNavigationElementSettings.
  void SetHudNavigationSystem(bool MyPlayerActive, std::shared_ptr<const hud::MinimapProfile> mapProfile);

 private:
  vehicle::VehicleController* Controller() const;
  DefaultModifications& Catalogue() const;
  bool InMenuScene() const;
  std::string FolderPath(std::string folder, std::string_view name) const;

  void ApplyBody(VehicleData& record);
  void StoreResolvedLook(const VehicleData& resolved, const Modification& asGiven, const std::string& skin);
  void ApplyWheels(VehicleData& record);
  void ShowSpoiler(std::string_view operation, std::string_view id, int matIndex);
  void ShowRoof(std::string_view operation, std::string_view id, int matIndex, bool doubleSided);
  void ShowWheels(std::string_view operation, std::string_view id, float wheelScale, int colorIndex);
  void ShowNeon(bool defaultActive, engine::Color neonColor);
  std::shared_ptr<paint::Material> WheelColorMaterial(std::string_view operation, std::string_view id, int colorIndex);
  std::shared_ptr<const paint::Texture> DecalTexture(const VehicleData& record) const;
  engine::GameObject* Mount(std::string_view operation, engine::GameObject& parent, const engine::Prefab& prefab);
  void PaintPartSlot(std::string_view operation, engine::GameObject& part, int slot);
  void ClearChildren(const engine::Ref<engine::GameObject>& parent);

  engine::Routine HideDriverBodyInGarage();
  engine::Routine RepairPhysicsObjects();
};
