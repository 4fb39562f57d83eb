#include "controls/PictureList.h"

namespace omk {

TPictureList::TPictureList(TComponent* owner, std::wstring name, int width, int height)
    : TComponent(owner, std::move(name)), width_(width), height_(height) {}

TPictureList::~TPictureList() {
  for (TPictureListRef* ref : refs_) ref->list_ = nullptr;
}

int TPictureList::Add(const Bitmap32& picture) {
  if (picture.Empty() || width_ <= 0 || picture.Height() != height_ || picture.Width() % width_ != 0) return 0;
  int count = picture.Width() / width_;
  for (int i = 0; i < count; ++i) {
    Bitmap32 one(width_, height_);
    one.CopyFrom(picture, {i * width_, 0, i * width_ + width_, height_}, 0, 0);
    pictures_.push_back(std::move(one));
  }
  return count;
}

const Bitmap32& TPictureList::Picture(int index) const {
  static const Bitmap32 none;
  return index >= 0 && index < Count() ? pictures_[static_cast<size_t>(index)] : none;
}

void TPictureListRef::Set(TPictureList* list) {
  if (list_ == list) return;
  if (list_) list_->refs_.erase(this);
  list_ = list;
  if (list_) list_->refs_.insert(this);
}

}  // namespace omk
