#pragma once
namespace nw {
// Makes the level's generators and its campaign goal nameable in content files.
void registerGenerationComponents();
}  // namespace nw
