/*
 * Forwards button presses to the multiplayer and voice managers. It keeps no state of its own, and
 * a press does nothing while the manager it needs has no instance.
 */
#include "multiplayer/TestPhotonLeaveButton.h"

#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"

void TestPhotonLeaveButton::LeaveRoom() {
  if (PhotonMultiplayerManager* m = PhotonMultiplayerManager::Instance.get()) m->SetLeaveRoom();
}
void TestPhotonLeaveButton::PushToTalkSwitch() {
  if (PhotonMyVoiceManager* v = PhotonMyVoiceManager::Instance.get()) v->EnablePushToTalk();
}
void TestPhotonLeaveButton::PushToTalkActive() {
  // Within this class only PushToTalkDeActive clears the flag, so each press needs its release
  // call.
  if (PhotonMyVoiceManager* v = PhotonMyVoiceManager::Instance.get()) v->ButtonPressForPushToTalk = true;
}
void TestPhotonLeaveButton::PushToTalkDeActive() {
  if (PhotonMyVoiceManager* v = PhotonMyVoiceManager::Instance.get()) v->ButtonPressForPushToTalk = false;
}
void TestPhotonLeaveButton::AllMuted() {
  if (PhotonMyVoiceManager* v = PhotonMyVoiceManager::Instance.get()) v->MuteSpeaker();
}
