#pragma once
// The campaign's eleven locations, in the order the level's tiles are laid and
// labelled; the player's mission names the next one from the same list.
#include <array>

namespace nw::campaign {

inline constexpr std::array<const char*, 11> kLocations{
    "China", "India", "United States", "Indonesia", "Pakistan", "Brazil",
    "Nigeria", "France", "Russia", "Japan", "Philippines"};

}  // namespace nw::campaign
