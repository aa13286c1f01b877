/*
 * Turns a label's marked-up string into a flat list of runs in one left-to-right pass. Parse hands
 * what lies between angle brackets to ReadTag, which accepts a tag only when its number parses in
 * full, so a malformed tag stays visible as typed. The size in force is the state carried from run
 * to run.
 */
#include "RichText.h"
#include <charconv>

namespace {
// A whole non-negative number or decimal ("34", "12.5"); false for anything else.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // from_chars stops at the first character it cannot use, so the ptr == end test is what
    // rejects trailing characters such as "12px".
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0.0f;
}

bool ParseIndex(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

struct Tag {
    enum class Kind { None, Sprite, Size, EndSize } kind = Kind::None;
    int sprite = 0;
    float size = 0.0f;  // for Size: already resolved against the label's size
};

// The tag written between '<' and '>', or Kind::None when those characters are ordinary text.
Tag ReadTag(std::string_view tag, float baseSize) {
    constexpr std::string_view kSprite = "sprite=";
    constexpr std::string_view kSize = "size=";
    Tag t;
    if (tag.starts_with(kSprite)) {
        if (ParseIndex(tag.substr(kSprite.size()), t.sprite)) t.kind = Tag::Kind::Sprite;
    } else if (tag.starts_with(kSize)) {
        std::string_view value = tag.substr(kSize.size());
        // A percentage is taken of the label's size, not the size in force, so nested tags do not
        // compound: with a base of 36, "size=50%" gives 18 even inside another "size=50%".
        const bool percent = value.ends_with('%');
        if (percent) value.remove_suffix(1);
        float n = 0.0f;
        if (ParseNumber(value, n)) {
            t.kind = Tag::Kind::Size;
            t.size = percent ? baseSize * n / 100.0f : n;
        }
    } else if (tag == "/size") {
        t.kind = Tag::Kind::EndSize;
    }
    return t;
}
}  // namespace

void RichText::Parse(std::string_view text, float baseSize, std::vector<TextRun>& out) {
    out.clear();
    float size = baseSize;
    size_t runStart = 0;
    auto flush = [&](size_t end) {  // the text since the last tag or break, in the size it was written in
        // Adjacent tags or breaks leave nothing between them, and no empty run is emitted.
        if (end > runStart) {
            TextRun run;
            run.text = text.substr(runStart, end - runStart);
            run.size = size;
            out.push_back(run);
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            flush(i);
            TextRun br;
            br.kind = TextRun::Kind::LineBreak;
            br.size = size;
            out.push_back(br);
            runStart = ++i;
            continue;
        }
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            const Tag tag = close != std::string_view::npos ? ReadTag(text.substr(i + 1, close - i - 1), baseSize) : Tag{};
            // When the tag is rejected, only the '<' is stepped over, so a later one still gets
            // its turn: in "a<b<size=20>c" the first yields "b<size=20", which is text, and the
            // second sets the size.
            if (tag.kind != Tag::Kind::None) {
                // Must come before the size changes, or the text ahead of the tag would take the
                // new size.
                flush(i);
                if (tag.kind == Tag::Kind::Sprite) {
                    TextRun run;
                    run.kind = TextRun::Kind::Sprite;
                    run.sprite = tag.sprite;
                    run.size = size;
                    out.push_back(run);
                } else {
                    // Sizes are not stacked: a closing tag returns to the label's size however
                    // many were opened.
                    size = tag.kind == Tag::Kind::Size ? tag.size : baseSize;
                }
                runStart = i = close + 1;
                continue;
            }
        }
        ++i;
    }
    flush(text.size());
}
