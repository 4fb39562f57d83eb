/*
 * Resizes pictures to a target pixel size and DPI, preferring a double-size twin above 96 DPI.
 * Shares precomputes, for one axis, which source pixels lie under each target pixel and how much
 * of each. ResampleArea combines the two axes into an alpha-weighted box average. DpiPicture::At
 * chooses between base and twin, averages for reductions and uses Bitmap32's stretch for
 * enlargements, and caches its last result. DrawAtDpi and NineAtDpi make the same choice without
 * keeping a cache.
 */
#include "controls/DpiPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace omk {

namespace {

constexpr int kBase = 96;  // the DPI pictures are drawn for

struct Share {
  int index;
  double weight;
};

// For each of count target pixels, the source pixels under it and how much
// of each (weights sum to 1).
std::vector<std::vector<Share>> Shares(int sourceCount, int count) {
  std::vector<std::vector<Share>> out(static_cast<size_t>(count));
  // Each target pixel spans step source pixels. Example: 4 source pixels into 3 gives a step of
  // 1.333. Target 1 then covers [1.333, 2.667): 0.667 of source 1 and 0.667 of source 2, each
  // divided by step to give 0.5.
  double step = double(sourceCount) / count;
  for (int t = 0; t < count; ++t) {
    double from = t * step, to = from + step;
    for (int s = static_cast<int>(std::floor(from)); s < sourceCount && s < to; ++s) {
      double w = std::min<double>(to, s + 1) - std::max<double>(from, s);
      // Overlaps of 1e-9 or less come from floating-point edges and are dropped.
      if (w > 1e-9) out[static_cast<size_t>(t)].push_back({s, w / step});
    }
  }
  return out;
}

// Adding 0.5 makes the cast round to nearest; the clamp keeps the result within a byte.
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }

Bitmap32 Stretched(const Bitmap32& src, int width, int height) {
  // The output starts as all-zero pixels, and the source is drawn stretched onto it.
  Bitmap32 out(width, height, 0);
  out.DrawStretched(src, {0, 0, width, height});
  return out;
}

int ScaledLength(int pixels, int scale, int dpi) {
  // Gives the source-scale length for a target length at dpi: pixels*96*scale/dpi, rounded, and at
  // least 1. Example: 30 px at 144 DPI from the twin (scale 2) gives (5760+72)/144 = 40.
  return std::max(1, static_cast<int>((static_cast<long long>(pixels) * kBase * scale + dpi / 2) / dpi));
}

DpiPicture::TwinFinder g_twinFinder = nullptr;

}  // namespace

Bitmap32 ResampleArea(const Bitmap32& src, int width, int height) {
  if (src.Empty() || width <= 0 || height <= 0) return {};
  // At the same size the result is a plain copy of src.
  if (width == src.Width() && height == src.Height()) return src;
  auto xs = Shares(src.Width(), width), ys = Shares(src.Height(), height);
  Bitmap32 out(width, height);
  for (int y = 0; y < height; ++y) {
    uint32_t* d = out.Row(y);
    for (int x = 0; x < width; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (const Share& sy : ys[static_cast<size_t>(y)]) {
        const uint32_t* row = src.Row(sy.index);
        for (const Share& sx : xs[static_cast<size_t>(x)]) {
          uint32_t p = row[sx.index];
          // Premultiplied, so that transparent pixels lend no colour.
          double pa = AlphaOf(p) * sy.weight * sx.weight;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      // Colour is divided back by the total alpha. A total under half a level is written as a
      // fully transparent zero pixel, so no division by a near-zero alpha happens.
      d[x] = a < 0.5 ? 0 : ArgbOf(Channel(a), Channel(r / a), Channel(g / a), Channel(b / a));
    }
  }
  return out;
}

Bitmap32 Transposed(const Bitmap32& src) {
  Bitmap32 out(src.Height(), src.Width());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) out.Row(x)[y] = src.Row(y)[x];
  return out;
}

DpiPicture::DpiPicture(Bitmap32 base, Bitmap32 twice) : base_(std::move(base)), twice_(std::move(twice)) {
  // A twin of any other size is dropped, so the rest of the code can assume the twin has exactly
  // double the dimensions.
  if (twice_.Width() != base_.Width() * 2 || twice_.Height() != base_.Height() * 2) twice_ = Bitmap32();
}

DpiPicture& DpiPicture::operator=(const Bitmap32& base) {
  *this = DpiPicture(base, FindTwin(base));
  return *this;
}

void DpiPicture::SetTwinFinder(TwinFinder finder) { g_twinFinder = finder; }

const Bitmap32& DpiPicture::FindTwin(const Bitmap32& base) {
  static const Bitmap32 none;
  // Answers a static empty picture when no finder is set or base is empty, so the caller always
  // receives a valid reference.
  return g_twinFinder && !base.Empty() ? g_twinFinder(base) : none;
}

const Bitmap32& DpiPicture::At(int width, int height, int dpi) const {
  // Invalid sizes, and a request for the base's own size, return the base without touching the
  // cache.
  if (base_.Empty() || width <= 0 || height <= 0 || (width == base_.Width() && height == base_.Height())) return base_;
  bool useTwin = dpi > kBase && !twice_.Empty();
  const Bitmap32& src = useTwin ? twice_ : base_;
  if (width == src.Width() && height == src.Height()) return src;
  // The key records which source built sized_ (1 for the base, 2 for the twin). The same size
  // requested at a DPI that switches source is therefore rebuilt.
  int key = useTwin ? 2 : 1;
  if (sized_.Width() == width && sized_.Height() == height && sizedDpi_ == key) return sized_;
  // The picture is averaged by area only when neither side grows. If either side grows, the whole
  // picture is stretched.
  sized_ = width <= src.Width() && height <= src.Height() ? ResampleArea(src, width, height) : Stretched(src, width, height);
  sizedDpi_ = key;
  return sized_;
}

void DpiPicture::DrawInto(Bitmap32& dst, PixelRect rect, int dpi) const {
  if (rect.Empty()) return;
  dst.Draw(At(rect.Width(), rect.Height(), dpi), rect.left, rect.top);
}

void DrawAtDpi(Bitmap32& dst, const Bitmap32& base, const Bitmap32& twice, PixelRect rect, int dpi) {
  if (base.Empty() || rect.Empty()) return;
  if (rect.Width() == base.Width() && rect.Height() == base.Height()) {
    dst.Draw(base, rect.left, rect.top);
    return;
  }
  const Bitmap32& twin = dpi > kBase && twice.Empty() ? DpiPicture::FindTwin(base) : twice;
  // The temporary DpiPicture does the sizing, and its cache ends with the call. At or below 96 DPI
  // no twin is passed.
  DpiPicture(base, dpi > kBase ? twin : Bitmap32()).DrawInto(dst, rect, dpi);
}

Bitmap32 NineAtDpi(const Bitmap32& base, const Bitmap32& twice, const TQuelUIPadding& split, int width, int height,
                   int dpi) {
  if (width <= 0 || height <= 0) return {};
  // The twin is used only above 96 DPI, and only when it is exactly double the base.
  bool useTwin = dpi > kBase && twice.Width() == base.Width() * 2 && twice.Height() == base.Height() * 2;
  int s = useTwin ? 2 : 1;
  const Bitmap32& src = useTwin ? twice : base;
  // The nine-part join is built at source scale and then resampled to the target. Example: 150 px
  // at 144 DPI with the twin gives w = 200; the join is made at 200 and averaged down to 150.
  int w = dpi == kBase ? width : ScaledLength(width, s, dpi);
  int h = dpi == kBase ? height : ScaledLength(height, s, dpi);
  // The split margins are in base units, so they are doubled when the twin is the source.
  auto parts = SplitNine(src, {split.Left * s, split.Top * s, split.Right * s, split.Bottom * s}, 255);
  if (!parts) return {};
  Bitmap32 joined = JoinNine(w, h, *parts);
  // At 96 DPI, or when the scaled size already equals the target, the join is the final result.
  if (joined.Empty() || (w == width && h == height)) return joined;
  return w >= width && h >= height ? ResampleArea(joined, width, height) : Stretched(joined, width, height);
}

}  // namespace omk
