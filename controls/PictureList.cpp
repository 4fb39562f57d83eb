/*
 * Keeps pictures of one size, each a DpiPicture with a base and an optional double-size twin, cut
 * from horizontal strips. It also tracks the TPictureListRef holders that point at it. Sharp and
 * Picture read by index, with an empty fallback. Set and the destructor keep each ref's list_ and
 * the list's refs_ pointing at each other.
 */
#include "controls/PictureList.h"

namespace omk {

TPictureList::TPictureList(TComponent* owner, std::wstring name, int width, int height)
    : TComponent(owner, std::move(name)), width_(width), height_(height) {}

TPictureList::~TPictureList() {
  // Each ref is set to null so none is left pointing at a destroyed list.
  for (TPictureListRef* ref : refs_) ref->list_ = nullptr;
}

int TPictureList::Add(const Bitmap32& picture) { return Add(picture, DpiPicture::FindTwin(picture)); }

int TPictureList::Add(const Bitmap32& picture, const Bitmap32& twice) {
  // Strips that are not exactly height_ tall, or whose width is not a multiple of width_, add
  // nothing and answer 0. Example: a 64x16 strip with a width of 16 adds 4 pictures.
  if (picture.Empty() || width_ <= 0 || picture.Height() != height_ || picture.Width() % width_ != 0) return 0;
  // The twin is used only when it is exactly double in both directions; otherwise each two stays
  // empty.
  bool twin = twice.Width() == picture.Width() * 2 && twice.Height() == picture.Height() * 2;
  int count = picture.Width() / width_;
  for (int i = 0; i < count; ++i) {
    Bitmap32 one(width_, height_), two;
    one.CopyFrom(picture, {i * width_, 0, i * width_ + width_, height_}, 0, 0);
    if (twin) {
      two.SetSize(width_ * 2, height_ * 2);
      two.CopyFrom(twice, {i * width_ * 2, 0, (i + 1) * width_ * 2, height_ * 2}, 0, 0);
    }
    pictures_.emplace_back(std::move(one), std::move(two));
  }
  return count;
}

const DpiPicture& TPictureList::Sharp(int index) const {
  // An index out of range answers one shared empty picture.
  static const DpiPicture none;
  return index >= 0 && index < Count() ? pictures_[static_cast<size_t>(index)] : none;
}

const Bitmap32& TPictureList::Picture(int index) const { return Sharp(index).Base(); }

void TPictureListRef::Set(TPictureList* list) {
  // Moving to another list unregisters this ref from the old list before registering it with the
  // new one.
  if (list_ == list) return;
  if (list_) list_->refs_.erase(this);
  list_ = list;
  if (list_) list_->refs_.insert(this);
}

}  // namespace omk
