#pragma once
// Loaders for the asset kinds every game has: textures generated from colours and
// patterns, materials, and meshes made of primitive parts.
#include "engine/content/ContentLibrary.h"

namespace nw {

Vec4 readColor(const json& v, const JsonAt& at);
std::shared_ptr<Asset> loadTexture(const std::string& name, const json& def, const JsonAt& at, ContentLibrary&);
std::shared_ptr<Asset> loadMaterial(const std::string& name, const json& def, const JsonAt& at, ContentLibrary& lib);
std::shared_ptr<Asset> loadMesh(const std::string& name, const json& def, const JsonAt& at, ContentLibrary&);

}  // namespace nw
