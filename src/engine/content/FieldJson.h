#pragma once
// Reading component fields from JSON (content files, --set) and writing them back
// (the state dump), through the reflection visitor.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Reflect.h"

namespace nw {

// What a field value may name: objects (resolved once their whole tree exists),
// templates and assets.
class FieldResolver {
 public:
  virtual ~FieldResolver() = default;
  virtual void deferReference(RefField field, const std::string& path, const JsonAt& at) = 0;
  virtual TemplateRef resolveTemplate(const std::string& name, const JsonAt& at) = 0;
  virtual std::shared_ptr<Asset> resolveAsset(const std::string& kind, const std::string& name, const JsonAt& at) = 0;
};

void readField(FieldPtr field, const json& value, const JsonAt& at, FieldResolver& resolver);
nlohmann::ordered_json writeField(const FieldPtr& field);

struct NamedField {
  std::string name;
  FieldPtr ptr;
  Access access;
};
std::vector<NamedField> listFields(Component& c);
const char* fieldTypeName(const FieldPtr& f);

}  // namespace nw
