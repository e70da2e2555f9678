#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/rooms/NetworkView.h"

// On every networked car: the object whose audio source plays the car owner's voice.
class PhotonPlayerVoiceController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SpeakerGameobject;
  engine::Ref<rooms::NetworkView> photonView;

  int OwnerActor() const { return photonView ? photonView->ownerActor : 0; }

  void Awake() override;
  // Tells the voice player whose voice the speaker plays, once the car's owner is known.
  void Start() override;
};
