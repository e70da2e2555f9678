/*
 * Takes a share of its World's navigation mesh on waking, which keeps that mesh alive.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/engine/World.h"
#include "platform/navigation/NavMeshWorld.h"

namespace navigation {

NavMeshSource::NavMeshSource() = default;
NavMeshSource::~NavMeshSource() = default;

void NavMeshSource::Awake() { mesh_ = NavMeshWorld::Acquire(world()); }

}  // namespace navigation
