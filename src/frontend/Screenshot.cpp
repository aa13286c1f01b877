/*
 * Copies the framebuffer into memory, turns it the right way up and writes it as a PNG. Capture
 * chains ReadPixels and WritePng through one local buffer; reading needs a current GL context,
 * writing does not.
 */
#include "Screenshot.h"
#include <GLES3/gl3.h>
#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

void Screenshot::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    // A zero size leaves the buffer empty, which WritePng then refuses with an error.
    rgba.resize(row * static_cast<size_t>(height));
    if (width <= 0 || height <= 0) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL counts rows from the bottom; images from the top.
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in: with 5 rows, 0 with 4 and 1 with 3, while the middle row
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // Blending can leave framebuffer alpha below 255, which would make the picture see-through in
    // a viewer.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // The product is taken in size_t, so a large frame does not overflow int. A buffer longer than
    // needed is accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error != nullptr) *error = "nothing to write to " + path + ": the frame is empty";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        if (error != nullptr) *error = "could not write " + path + " (does its folder exist and is it writable?)";
        return false;
    }
    return true;
}

bool Screenshot::Capture(const std::string& path, int width, int height, std::string* error) {
    std::vector<uint8_t> rgba;
    ReadPixels(width, height, rgba);
    return WritePng(path, width, height, rgba, error);
}
