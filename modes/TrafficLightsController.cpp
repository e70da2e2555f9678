/*
 * Runs the lights as one endless coroutine begun in Start: light the lamp at indexLight, wait that
 * lamp's own time, step on. GreenActive makes the cycle begin at green instead of red.
 */
#include "modes/TrafficLightsController.h"

void TrafficLightsController::Start() {
  if (!TrafficLightModel) TrafficLightModel = &gameObject();
  indexLight = GreenActive ? 2 : 0;
  StartCoroutine(LightCycle());
}

engine::Routine TrafficLightsController::LightCycle() {
  for (;;) {
    if (engine::GameObject* model = TrafficLightModel.get()) {
      // A holder with fewer than three children lights what it has; the wait of an absent lamp
      // still runs.
      for (int i = 0; i < 3 && i < model->transform().childCount(); ++i) {
        model->transform().GetChild(i)->gameObject().SetActive(i == indexLight);
      }
    }
    const float wait = indexLight == 0 ? redLightTime : indexLight == 1 ? yellowLightTime : greenLightTime;
    co_await engine::WaitForSeconds{wait};
    indexLight = (indexLight + 1) % 3;
  }
}
