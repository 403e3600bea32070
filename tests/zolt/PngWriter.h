// A PNG file from 24-bit RGB rows (stored deflate blocks: large, but plain).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
