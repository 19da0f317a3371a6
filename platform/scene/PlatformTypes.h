// The list of every engine component type that scene files may name.
#pragma once

namespace lh {

class TypeRegistry;

// Adds every component type of the engine layer (scene markers, UI, sound, animation, physics, the
// player, navigation) to the registry the scene loader reads names from.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace lh
