#pragma once

// Hands this folder's answers to the hooks of the game's ground floor: the backend upload and the
// rewards it pays.
void RegisterServiceHooks();
