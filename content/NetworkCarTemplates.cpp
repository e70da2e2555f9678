/*
 * Turns a plain car object into one that can take part in a room match. The networking and player
 * components go on the root itself, while the name tag and the voice speaker become child objects
 * placed above its origin. The tag and voice components get pointers into those children, so the
 * children must live as long as the components that use them.
 */
#include "content/NetworkCarTemplates.h"

#include "multiplayer/ChangeName.h"
#include "multiplayer/PhotonPlayerController.h"
#include "multiplayer/PhotonPlayerVoiceController.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "multiplayer/PlayerOverviewPanelCanvas.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/rooms/NetworkView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

namespace {
// The position is relative to the parent, so without `at` the child sits on the parent's origin.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector3 at = {}) {
  engine::GameObject& child = parent.world().CreateObject(name, &parent.transform());
  child.transform().localPosition = at;
  return child;
}
}  // namespace

void AddNetworkCarParts(engine::GameObject& root) {
  root.AddComponent<rooms::NetworkView>();
  root.AddComponent<PhotonPlayerController>();
  root.AddComponent<PhotonVehicleManager>();
  root.AddComponent<ChangeName>();

  engine::GameObject& tagObject = Child(root, "PlayerOverviewPanelCanvas", {0, 2.2f, 0});
  auto& tag = tagObject.AddComponent<PlayerOverviewPanelCanvas>();
  engine::GameObject& number = Child(tagObject, "PlayerSpriteColorContent");
  tag.PlayerSpriteColorContent = &number;
  tag.PlayerSpriteColor = &Child(number, "PlayerSpriteColor").AddComponent<ui::Image>();
  tag.PlayerNameText = &Child(number, "PlayerNameText").AddComponent<ui::Text>();
  // The badge group is a sibling of the number group and has its own name text, so one can be
  // shown without the other.
  engine::GameObject& badge = Child(tagObject, "PlayerGMSpriteColorContent");
  tag.PlayerGMSpriteColorContent = &badge;
  Child(badge, "PlayerGMSprite").AddComponent<ui::Image>();
  tag.PlayerGMNameText = &Child(badge, "PlayerGMNameText").AddComponent<ui::Text>();

  auto& voice = root.AddComponent<PhotonPlayerVoiceController>();
  engine::GameObject& speaker = Child(root, "SpeakerGameobject", {0, 1, 0});
  // Keeps the source from starting by itself when the car wakes.
  speaker.AddComponent<audio::AudioSource>().playOnAwake = false;
  voice.SpeakerGameobject = &speaker;
}

}  // namespace content
