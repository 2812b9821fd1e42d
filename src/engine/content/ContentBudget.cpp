#include "engine/content/ContentBudget.h"

namespace nw {

void ContentSpending::spend(double& spent, double amount, double limit, const char* what, const JsonAt& at) {
  spent += amount;
  if (spent > limit)
    at.fail(std::string("the content's ") + what + " come to more than " + numberText(limit) +
            " with this one, the most a content folder may hold");
}

void ContentSpending::charge(const Asset& asset, const JsonAt& at) {
  if (auto* t = dynamic_cast<const Texture*>(&asset))
    spend(pixels_, double(t->width) * double(t->height), budget_.texturePixels, "texture pixels", at);
  else if (auto* c = dynamic_cast<const AudioClip*>(&asset))
    spend(seconds_, double(c->length()), budget_.audioSeconds, "seconds of sound", at);
}

void ContentSpending::chargeObjects(size_t n, const JsonAt& at) {
  spend(objects_, double(n), budget_.objects, "objects", at);
}

}  // namespace nw
