/*
 * Blurs a picture in place with a Gaussian applied separately along rows and then columns. Pixels
 * are first turned into floats with colour premultiplied by alpha. The row pass writes into a
 * second buffer, and the column pass writes back into the first. The result is then divided by
 * alpha again, so clear pixels spread no colour. Pixels outside the picture count as clear, so the
 * edges fade.
 */
#include "controls/Blur.h"

#include <cmath>
#include <vector>

namespace omk {

namespace {
// One pass along rows (horizontal) or columns, on premultiplied channels.
void Pass(std::vector<float>& src, std::vector<float>& dst, int w, int h, const std::vector<float>& kernel,
          bool horizontal) {
  int r = static_cast<int>(kernel.size() / 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        float sum = 0;
        for (int k = -r; k <= r; ++k) {
          int sx = horizontal ? x + k : x, sy = horizontal ? y : y + k;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;  // outside counts as clear
          sum += src[(static_cast<size_t>(sy) * w + sx) * 4 + c] * kernel[static_cast<size_t>(k + r)];
        }
        dst[(static_cast<size_t>(y) * w + x) * 4 + c] = sum;
      }
}
}  // namespace

void GaussianBlur(Bitmap32& picture, int radius) {
  if (radius <= 0 || picture.Empty()) return;
  int w = picture.Width(), h = picture.Height();
  // Example: radius 3 gives sigma 1, with weights exp(-k*k/2) for k from -3 to 3 before they are
  // normalised.
  float sigma = std::max(radius / 3.0f, 0.5f);
  std::vector<float> kernel(static_cast<size_t>(radius) * 2 + 1);
  float total = 0;
  for (int k = -radius; k <= radius; ++k) total += kernel[static_cast<size_t>(k + radius)] = std::exp(-(k * k) / (2 * sigma * sigma));
  // Weights are normalised to sum to 1, so a fully covered area keeps its brightness and opacity.
  for (float& v : kernel) v /= total;
  std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = picture.Row(y)[x];
      float alpha = AlphaOf(p) / 255.0f;
      float* q = &a[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = ((p >> 16) & 0xFF) * alpha;
      q[1] = ((p >> 8) & 0xFF) * alpha;
      q[2] = (p & 0xFF) * alpha;
      q[3] = alpha;
    }
  Pass(a, b, w, h, kernel, true);
  // The column pass writes back into a, which then holds the finished blur.
  Pass(b, a, w, h, kernel, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float* q = &a[(static_cast<size_t>(y) * w + x) * 4];
      float alpha = q[3];
      // Below half an 8-bit alpha step the pixel becomes fully clear, avoiding division by a
      // near-zero alpha.
      if (alpha <= 0.5f / 255) {
        picture.Row(y)[x] = 0;
        continue;
      }
      auto ch = [&](float v) { return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v / alpha)))); };
      picture.Row(y)[x] = ArgbOf(static_cast<uint8_t>(std::lround(std::fmin(1.0f, alpha) * 255)), ch(q[0]), ch(q[1]), ch(q[2]));
    }
}

}  // namespace omk
