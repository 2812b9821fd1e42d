#pragma once
// Lets content files name the navigation components.
namespace nw {
void registerNavigationComponents();
}
