#pragma once
// A list of equally sized pictures (glyph strips, per-state backgrounds).
// Controls refer to a list through a TPictureListRef, which forgets the list
// when the list is destroyed.
#include <set>
#include <vector>

#include "controls/Bitmap32.h"
#include "controls/Component.h"
#include "controls/DpiPicture.h"

namespace omk {

class TPictureListRef;

class TPictureList : public TComponent {
 public:
  TPictureList(TComponent* owner, std::wstring name, int width = 16, int height = 16);
  ~TPictureList() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(pictures_.size()); }
  // Adds a picture of the list's size, or a strip of several side by side,
  // with its twice-sized twin (found for skin pictures when not given).
  // Answers the number added (0 when the size does not fit).
  int Add(const Bitmap32& picture);
  int Add(const Bitmap32& picture, const Bitmap32& twice);
  // The index-th picture, or an empty one.
  const Bitmap32& Picture(int index) const;
  // The same with its twin, for drawing at a DPI.
  const DpiPicture& Sharp(int index) const;
  void Clear() { pictures_.clear(); }

 private:
  friend class TPictureListRef;
  int width_, height_;
  std::vector<DpiPicture> pictures_;
  std::set<TPictureListRef*> refs_;
};

class TPictureListRef {
 public:
  TPictureListRef() = default;
  ~TPictureListRef() { Set(nullptr); }
  TPictureListRef(const TPictureListRef&) = delete;
  TPictureListRef& operator=(const TPictureListRef&) = delete;
  TPictureListRef& operator=(TPictureList* list) {
    Set(list);
    return *this;
  }
  TPictureList* Get() const { return list_; }
  TPictureList* operator->() const { return list_; }
  explicit operator bool() const { return list_ != nullptr; }

 private:
  friend class TPictureList;
  void Set(TPictureList* list);
  TPictureList* list_ = nullptr;
};

}  // namespace omk
