#pragma once
namespace nw {
// Makes Follower and Farmer nameable in content files.
void registerCompanionComponents();
}  // namespace nw
