#pragma once

// Hands this folder's answers to the hooks of the game's ground floor: the rewards a video pays
// in the services.
void RegisterServiceHooks();
