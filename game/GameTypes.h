// The list of every game component type that scene files may name.
#pragma once

namespace lh {

class TypeRegistry;

// Adds every component type of the game layer to the registry the scene loader reads names from. Each
// game class that a scene places adds one line to GameTypes.cpp.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace lh
