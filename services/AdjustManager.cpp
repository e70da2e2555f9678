/*
 * Sends named events to the attribution client; Awake fills only an empty Instance.
 */
#include "services/AdjustManager.h"

#include "platform/attribution/AttributionClient.h"

void AdjustManager::Awake() {
  if (!Instance) Instance = this;
}

void AdjustManager::SetEvent(std::string eventName) { attribution::AttributionClient::Get().TrackEvent(eventName); }
