#pragma once
// Small generated PNG pictures for the advertisement and the pages, so the
// server needs no picture files of its own.
#include <cstdint>
#include <string>

namespace omk::dev {

// A width x height RGB picture: a horizontal gradient from one colour to
// another (0xRRGGBB). Empty on failure.
std::string MakeGradientPng(int width, int height, uint32_t from, uint32_t to);

}  // namespace omk::dev
