/*
 * Registers a parked-car template under "AICars/" for each obstacle name. The size function gives
 * a name its box, and registration turns that box into a tagged root with one collider child. The
 * size is looked up at registration and kept by value in the build function, which runs later.
 */
#include "content/ObstacleCarTemplates.h"

#include <string>

#include "content/TemplateBuilder.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace content {

engine::Vector3 ObstacleCarSize(ParkLevelController::ObstacleNames name) {
  using Name = ParkLevelController::ObstacleNames;
  // There is no default label, so a compiler with switch warnings on can report a newly added
  // name. The smaller cars break out to the shared size at the end.
  switch (name) {
    case Name::Big_Bus: return {2.55f, 3.4f, 12};
    case Name::Big_Bus_Metro: return {2.55f, 3.2f, 18};
    case Name::City_Bus:
    case Name::City_Bus_Red: return {2.5f, 3.1f, 10.5f};
    case Name::Minibus: return {2.1f, 2.6f, 6.5f};
    case Name::Jeep: return {2, 1.9f, 4.7f};
    case Name::Car_10: return {1.9f, 1.5f, 4.8f};
    case Name::Car_1_Red:
    case Name::Car_1_White:
    case Name::Car_3_Black:
    case Name::Car_3_Blue:
    case Name::Car_6:
    case Name::Car_8: break;
  }
  return {1.8f, 1.45f, 4.3f};
}

void RegisterObstacleCarTemplates(engine::ResourceStore& store) {
  for (const std::string_view name : EnumNames(ParkLevelController::ObstacleNames{})) {
    const auto id = engine::EnumFromName<ParkLevelController::ObstacleNames>(name);
    const engine::Vector3 size = ObstacleCarSize(*id);
    std::string path = "AICars/";
    path.append(name);
    store.RegisterTemplate(path, [size](engine::GameObject& root) {
      root.tag = kObstacleCarTag;
      // The collider sits on a child, as on the drivable cars, so a hit names the body.
      engine::GameObject& body = Child(root, "Body");
      body.tag = kObstacleCarTag;
      auto& box = body.AddComponent<physics::BoxCollider>();
      box.size = size;
      // Lifts the box by half its height so that its bottom rests at the root's origin: Big_Bus is
      // 3.4 high, so its centre is at 1.7 and it spans 0 to 3.4.
      box.center = {0, size.y / 2, 0};
    });
  }
}

}  // namespace content
