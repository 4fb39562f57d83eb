/*
 * Round trips for the picture functions: a PNG saved and reloaded from a file and from memory, a
 * BMP and an icon built by hand, a metafile drawn at a chosen size, and input that must yield an
 * empty picture. Files go to the temp folder and each test deletes what it wrote. Sample gives a
 * picture whose alpha varies across the columns, so both opaque and clear pixels are covered.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/Picture.h"

namespace omk {
namespace {

// GetTempPathW returns the folder with a trailing backslash, so the name is appended directly.
std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name;
}

std::vector<char> ReadAll(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  // The extra parentheses stop the declaration from being parsed as a function. A file that cannot
  // be opened gives an empty vector.
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::wstring& path, const std::vector<char>& bytes) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bitmap32 Sample() {
  Bitmap32 b(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) b.SetPixel(x, y, ArgbOf(uint8_t(x * 40), uint8_t(y * 50), uint8_t(200 - x), 77));
  return b;
}

TEST(Picture, PngKeepsEveryPixelAndAlpha) {
  std::wstring path = TempPath(L"omk_picture.png");
  Bitmap32 picture = Sample();
  ASSERT_TRUE(SavePng(picture, path));
  Bitmap32 loaded = LoadPicture(path);
  ASSERT_EQ(loaded.Width(), 7);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      uint32_t a = picture.Pixel(x, y), b = loaded.Pixel(x, y);
      ASSERT_EQ(AlphaOf(a), AlphaOf(b));
      if (AlphaOf(a) > 0) {  // the colour of a clear pixel is not kept
        ASSERT_EQ(a, b) << x << "," << y;
      }
    }
  std::vector<char> bytes = ReadAll(path);
  // The same bytes loaded from memory must decode as well.
  EXPECT_EQ(LoadPictureFromMemory(bytes.data(), bytes.size()).Width(), 7);
  DeleteFileW(path.c_str());
}

TEST(Picture, BmpAndIconsLoadOpaqueOrWithTheirAlpha) {
  // A 24-bit BMP of 2 x 2: no alpha, so every pixel is opaque.
  std::vector<char> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
  // The rest of the headers is zero-filled up to the 54-byte pixel offset.
  bmp.resize(54, 0);
  // A 24-bit row of 2 pixels takes 6 bytes, padded to 8. Two rows make 16 bytes, and the first
  // stored row is y = 1.
  const unsigned char rows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};  // bottom row first, padded
  bmp.insert(bmp.end(), rows, rows + 16);
  Bitmap32 b = LoadPictureFromMemory(bmp.data(), bmp.size());
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Pixel(0, 1), ArgbOf(255, 255, 0, 0));
  EXPECT_EQ(b.Pixel(1, 1), ArgbOf(255, 0, 255, 0));
  EXPECT_EQ(b.Pixel(0, 0), ArgbOf(255, 0, 0, 255));

  // A 32-bit icon of 2 x 2 with one half-transparent pixel.
  std::vector<unsigned char> ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
  // 64 bytes of image: a 40-byte header, 4 pixels of 4 bytes and an 8-byte mask. Offset 22 is the
  // 6-byte directory header plus its 16-byte entry. Both are written little-endian.
  uint32_t size = 40 + 16 + 8, offset = 22;
  for (int i = 0; i < 4; ++i) ico.push_back(uint8_t(size >> (8 * i)));
  for (int i = 0; i < 4; ++i) ico.push_back(uint8_t(offset >> (8 * i)));
  unsigned char header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0};
  ico.insert(ico.end(), header, header + 40);
  const unsigned char pixels[16] = {10, 20, 30, 128, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255};
  ico.insert(ico.end(), pixels, pixels + 16);
  ico.insert(ico.end(), 8, 0);  // AND mask
  std::wstring path = TempPath(L"omk_picture.ico");
  WriteAll(path, std::vector<char>(ico.begin(), ico.end()));
  Bitmap32 icon = LoadPicture(path);
  ASSERT_EQ(icon.Width(), 2);
  // The first stored pixel, with alpha 128, is the bottom-left one, which is (0, 1).
  EXPECT_EQ(AlphaOf(icon.Pixel(0, 1)), 128);
  EXPECT_EQ(AlphaOf(icon.Pixel(1, 0)), 255);
  DeleteFileW(path.c_str());
}

TEST(Picture, MetafilesAreDrawnAtTheAskedSize) {
  std::wstring path = TempPath(L"omk_picture.emf");
  // With a null reference DC, the metafile is measured against the screen.
  HDC dc = CreateEnhMetaFileW(nullptr, path.c_str(), nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{0, 0, 100, 100};
  FillRect(dc, &r, red);
  DeleteObject(red);
  // CloseEnhMetaFile returns the handle, and deleting the handle leaves the file on disk.
  DeleteEnhMetaFile(CloseEnhMetaFile(dc));
  Bitmap32 pic = LoadMetafile(path, 40, 30);
  ASSERT_EQ(pic.Width(), 40);
  ASSERT_EQ(pic.Height(), 30);
  // The 100 × 100 red fill is scaled to 40 × 30, so the centre (20, 15) is opaque red.
  EXPECT_EQ(pic.Pixel(20, 15), ArgbOf(255, 255, 0, 0));
  DeleteFileW(path.c_str());
}

TEST(Picture, BadInputGivesAnEmptyPicture) {
  // The data starts like a PNG but is not one.
  const char junk[] = "\x89PNG\r\n\x1a\n but not really";
  EXPECT_TRUE(LoadPictureFromMemory(junk, sizeof(junk)).Empty());
  EXPECT_TRUE(LoadPictureFromMemory(nullptr, 10).Empty());
  EXPECT_TRUE(LoadPicture(L"Z:\\no\\such\\picture.png").Empty());
  // Saving an empty picture must fail.
  EXPECT_FALSE(SavePng(Bitmap32(), TempPath(L"omk_empty.png")));
  std::vector<char> truncated = {'B', 'M', 70, 0, 0, 0};
  EXPECT_TRUE(LoadPictureFromMemory(truncated.data(), truncated.size()).Empty());
}

}  // namespace
}  // namespace omk
