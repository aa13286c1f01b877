#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads back what was drawn and saves it as a PNG. Read before the swap: after it the back buffer's
// contents are undefined.
class Screenshot {
public:
    // The current read framebuffer as RGBA bytes, rows from the top, alpha forced opaque.
    static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    // RGBA rows from the top. False with `error` set when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error = nullptr);
    // Both of the above.
    static bool Capture(const std::string& path, int width, int height, std::string* error = nullptr);
};
