#pragma once
namespace nw {
// Makes Text, RichText, InputField and Button nameable in content files.
void registerUiComponents();
}  // namespace nw
