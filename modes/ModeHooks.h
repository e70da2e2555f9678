#pragma once

// Hands this folder's answers to the hooks of the floors below it: the rewards a video pays in
// the modes.
void RegisterModeHooks();
