#pragma once
// Connects the place search (FindPlace, ResolvePlaceZone) to the atlas: with the atlas option on, a
// typed place is looked up through the atlas lookup window without showing it, and a remembered
// atlas place gets its zone from the atlas's history. Called once at start-up after the atlas is
// opened. Kept free of Qt headers so that start-up code can include it.

namespace hy {

// Installs AtlasPlaceLookupHooks(): use_atlas reads AtlasBinding().UseAtlas, main_lookup runs the
// lookup window's MainLookup, zone_change asks LookupAtlasTimeChange.
void RegisterAtlasPlaceLookup();
// Removes them again: the place files are used whatever the option says (tests).
void UnregisterAtlasPlaceLookup();

}  // namespace hy
