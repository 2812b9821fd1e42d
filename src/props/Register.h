#pragma once
namespace nw {
// Makes the props and effects components nameable in content files.
void registerPropsComponents();
}  // namespace nw
