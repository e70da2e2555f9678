#pragma once
// A headless world with a backend entry and a collection manager built from the catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/VehicleCatalogue.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/Asset.h"
#include "platform/engine/EnumName.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/PlayfabManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/BackendLogin.h"

class VehicleDatasetFixture : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld h;
  PlayfabManager* playfab = nullptr;

  void SetUp() override {
    playfab = &h.world().CreateObject("PlayfabManager").AddComponent<PlayfabManager>();
  }

  // A manager as the start-up makes it; `edit` changes its editor data before it wakes.
  VehicleDatasetManager& Make(std::function<void(VehicleDatasetManager&)> edit = {}) {
    auto prefab = engine::MakePrefab("VehicleDatasetManager", [edit](engine::GameObject& root) {
      auto& m = root.AddComponent<VehicleDatasetManager>();
      if (edit) edit(m);
    });
    engine::GameObject* object = h.world().Instantiate(prefab);
    return *object->GetComponent<VehicleDatasetManager>();
  }

  // The manager goes away (as at the end of a run) so the next Make is a fresh start.
  void Quit(VehicleDatasetManager& m) {
    h.world().Destroy(&m.gameObject());
    h.RunFrame();
  }

  void Login() { testing_support::LoggedInWithEmptyDownload(*playfab, "PLAYER1"); }

  // Between the cases of a table: no manager, an empty store, nothing sent.
  void Fresh() {
    ASSERT_EQ(VehicleDatasetManager::Instance.get(), nullptr);
    ASSERT_EQ(prefs::PlayerPrefs::DeleteAll(), prefs::WriteStatus::Ok);
    playfab->sentUserData.clear();
    h.log().Clear();
  }

  static const VehicleDataset& Catalogue() { return content::BuiltInVehicleCatalogue().saveVehicleDataset; }
  static std::string Name(VehicleID id) { return std::string(engine::EnumName(id)); }

  static void Store(const VehicleDataset& set) {
    ASSERT_EQ(prefs::PlayerPrefs::SetString("VehicleDataset", json::Write(set)), prefs::WriteStatus::Ok);
  }
  // The stored catalogue at a version, as a previous run left it.
  static VehicleDataset StoredAt(int version, std::string label = "SortedVehicles") {
    VehicleDataset set = Catalogue();
    set.VehicleDatasetName = std::move(label);
    set.VehicleDatasetVersion = version;
    return set;
  }

  static std::string StoredText() { return prefs::PlayerPrefs::GetString("VehicleDataset"); }
  static VehicleDataset Stored() {
    VehicleDataset set;
    EXPECT_TRUE(json::Read(StoredText(), set));
    return set;
  }

  // Collection uploads sent so far.
  std::vector<VehicleDataset> Uploads() const {
    std::vector<VehicleDataset> out;
    for (const auto& u : playfab->sentUserData) {
      if (u.keyID != "VehicleDataset") continue;
      VehicleDataset set;
      EXPECT_TRUE(json::Read(u.data, set));
      out.push_back(std::move(set));
    }
    return out;
  }
  std::vector<int> UploadedVersions() const {
    std::vector<int> out;
    for (const auto& set : Uploads()) out.push_back(set.VehicleDatasetVersion);
    return out;
  }

  static const VehicleData* Find(const VehicleDataset& set, VehicleID id) {
    for (const auto& car : set.VehicleData) {
      if (car.vehicleID == id) return &car;
    }
    return nullptr;
  }
  static const Modification& ModOf(const VehicleDataset& set, VehicleID id) {
    const VehicleData* car = Find(set, id);
    EXPECT_NE(car, nullptr) << Name(id);
    static const Modification none;
    return car ? car->modification : none;
  }
};
