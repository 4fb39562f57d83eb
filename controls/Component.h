#pragma once
// Components: everything a form is made of, named, in creation order. A
// component registers itself with its owner when it is constructed and
// leaves the owner's list when it is destroyed, so a form's list always
// holds exactly its living components in the order the form declared them.
#include <string>
#include <vector>

namespace omk {

// What a component is, for routines that walk a form (the translation).
enum class ComponentKind {
  Other, Form, Panel, Button, Label, ColorLabel, Image, CheckBox, Edit, Memo, ComboBox, ListView,
  Timer, Frame, PopupMenu, MsgBox, HintWindow, Animation, ScrollBar
};

class TComponent {
 public:
  TComponent(TComponent* owner, std::wstring name);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::wstring& Name() const { return name_; }
  TComponent* Owner() const { return owner_; }
  virtual ComponentKind Kind() const { return ComponentKind::Other; }
  // The components this one owns, in creation order.
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(const std::wstring& name) const;
  // Ends the design: called once after the owner has set every property.
  virtual void Loaded() {}
  int Tag = 0;

 private:
  TComponent* owner_;
  std::wstring name_;
  std::vector<TComponent*> components_;
};

}  // namespace omk
