/*
 * Keeps each owner's component list in step with component lifetimes, and looks components up by
 * name in that list.
 */
#include "controls/Component.h"
#include "platform/TextCase.h"

#include <algorithm>

namespace omk {

// The component is appended at construction, so an owner's list is in creation order.
TComponent::TComponent(TComponent* owner, std::wstring name) : owner_(owner), name_(std::move(name)) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  if (owner_) {
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  // Components still listed outlive their owner's list: they forget it.
  for (TComponent* c : components_) c->owner_ = nullptr;
}

// Names match without regard to case; with duplicate names, the earliest-created component wins.
TComponent* TComponent::FindComponent(const std::wstring& name) const {
  for (TComponent* c : components_)
    if (EqualsNoCase(c->Name(), name)) return c;
  return nullptr;
}

}  // namespace omk
