/*
 * Keeps running totals of sound, texture pixels and objects, and refuses the item that takes a
 * total past its budget.
 */
#include "engine/content/ContentBudget.h"

namespace nw {

void ContentSpending::spend(double& spent, double amount, double limit, const char* what, const JsonAt& at) {
  // Reaching the limit exactly is allowed: under the default budget four 1024 x 1024 textures fit
  // and a fifth is refused.
  spent += amount;
  if (spent > limit)
    at.fail(std::string("the content's ") + what + " come to more than " + numberText(limit) +
            " with this one, the most a content folder may hold");
}

void ContentSpending::charge(const Asset& asset, const JsonAt& at) {
  if (auto* c = dynamic_cast<const AudioClip*>(&asset))
    spend(seconds_, double(c->length()), budget_.audioSeconds, "seconds of sound", at);
}

void ContentSpending::chargePixels(double pixels, const JsonAt& at) {
  spend(pixels_, pixels, budget_.texturePixels, "texture pixels", at);
}

void ContentSpending::chargeObjects(size_t n, const JsonAt& at) {
  spend(objects_, double(n), budget_.objects, "objects", at);
}

}  // namespace nw
