/*
 * Turns the text of a BMFont file into tables of pages, glyphs and kernings. parseBMFont() walks
 * the text line by line: splitLine() cuts a line into a tag and key/value views, Fields reads
 * bounded numbers out of them, and the tag decides which table is filled. The first bad line ends
 * the parse with its number in the error. Rules about the file as a whole wait until after the
 * loop, since its lines may come in any order.
 */
#include "engine/text/BMFont.h"

#include <charconv>
#include <vector>

namespace engine {

namespace {

// Bounds that no real font reaches; they keep sums of coordinates far from overflow.
constexpr long kCoordinateLimit = 1 << 20;
// Applies to page ids, both where they are declared and where glyphs name them; 4096 itself still
// passes.
constexpr long kPageLimit = 4096;

// Both are views into the parsed text and hold no copy, so they are valid only as long as that
// text is.
struct Pair {
    std::string_view key, value;
};

// "tag key=value key="quoted value" ..." -> tag and pairs.
std::string_view splitLine(std::string_view line, std::vector<Pair>& pairs) {
    // The caller passes the same vector for every line, so the last line's pairs have to go first.
    pairs.clear();
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    const std::string_view tag = line.substr(tagStart, i - tagStart);
    // "char id=65 x=3" gives the tag "char" and the pairs id/65 and x/3. Each round moves `i` on
    // by at least one character, even for a stray '=', so the loop ends.
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        // A key without '=' is kept with an empty value.
        Pair p{line.substr(keyStart, i - keyStart), {}};
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // Quotes let a value hold spaces, as in face="My Font". There are no escapes, and
                // an unclosed quote runs to the end of the line.
                const size_t start = ++i;
                while (i < line.size() && line[i] != '"') ++i;
                p.value = line.substr(start, i - start);
                if (i < line.size()) ++i;  // closing quote
            } else {
                const size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
                p.value = line.substr(start, i - start);
            }
        }
        pairs.push_back(p);
    }
    return tag;
}

// Looks keys up in the pairs of one line. It refers to the vector without copying it, so it is
// good only until splitLine() fills that vector again. When a key appears twice, the first one
// counts.
class Fields {
public:
    explicit Fields(const std::vector<Pair>& pairs) : _pairs(pairs) {}

    const std::string_view* find(std::string_view key) const {
        for (const Pair& p : _pairs)
            if (p.key == key) return &p.value;
        return nullptr;
    }
    // False when present but not a number within the limit; `out` keeps its value when absent.
    bool number(std::string_view key, long& out, long limit = kCoordinateLimit) const {
        const std::string_view* v = find(key);
        if (!v) return true;
        long n = 0;
        const char* end = v->data() + v->size();
        const auto [ptr, ec] = std::from_chars(v->data(), end, n);
        // The whole value has to be a number: "-5" passes, while "12px", "1.5" and an empty value
        // fail, as does one too big for a long. The limit is the same on both sides of zero, so
        // callers check for negatives themselves.
        if (ec != std::errc() || ptr != end || n > limit || n < -limit) return false;
        out = n;
        return true;
    }

private:
    const std::vector<Pair>& _pairs;
};

bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

// The pointer leads into the glyphs map and lasts only as long as that entry.
const BMFont::Glyph* BMFont::glyph(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Order matters: the pair (A, V) is separate from (V, A). A pair that is not listed kerns by 0.
int BMFont::kerning(char32_t left, char32_t right) const {
    auto it = kernings.find({left, right});
    return it == kernings.end() ? 0 : it->second;
}

std::optional<BMFont> parseBMFont(std::string_view text, std::string* error) {
    BMFont font;
    bool haveCommon = false;
    std::vector<Pair> pairs;
    size_t lineNumber = 0;
    // Returns nullopt so that a caller can report and leave in one statement. It sees lineNumber
    // by reference, so the message names the current line, counted from 1.
    auto bad = [&](const char* what) {
        fail(error, "line " + std::to_string(lineNumber) + ": " + what);
        return std::nullopt;
    };

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a newline. `pos` then ends one past the size, which the loop's
        // `<` allows for.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // In a file with CRLF line ends the '\r' would cling to the last value, and "page=0\r"
        // would fail as a number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view tag = splitLine(line, pairs);
        const Fields f(pairs);
        if (tag == "info") {
            long size = 0;
            if (!f.number("size", size)) return bad("bad info size");
            font.size = int(size);
            if (auto face = f.find("face")) font.face = std::string(*face);
        } else if (tag == "common") {
            long lineHeight = 0, base = 0;
            if (!f.number("lineHeight", lineHeight) || !f.number("base", base)) return bad("bad common line");
            // Also catches a line without lineHeight, which leaves the 0 it started with.
            if (lineHeight <= 0) return bad("line height must be positive");
            font.lineHeight = int(lineHeight);
            font.base = int(base);
            haveCommon = true;
        } else if (tag == "page") {
            // number() accepts a missing key and leaves this -1, so the test for id < 0 catches
            // absent and negative ids alike. The char and kerning lines use the same trick.
            long id = -1;
            const std::string_view* file = f.find("file");
            if (!f.number("id", id, kPageLimit) || id < 0 || !file || file->empty())
                return bad("bad page line");
            font.pages[int(id)] = std::string(*file);
        } else if (tag == "char") {
            long id = -1, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, adv = 0, page = 0;
            // 0x10FFFF is the highest Unicode code point, so the cast to char32_t below loses
            // nothing.
            if (!f.number("id", id, 0x10FFFF) || id < 0 || !f.number("x", x) || !f.number("y", y) ||
                !f.number("width", w) || !f.number("height", h) || !f.number("xoffset", xo) ||
                !f.number("yoffset", yo) || !f.number("xadvance", adv) || !f.number("page", page, kPageLimit))
                return bad("bad char line");
            if (x < 0 || y < 0 || w < 0 || h < 0) return bad("negative glyph rectangle");
            // A repeated id replaces the earlier glyph.
            font.glyphs[char32_t(id)] = {int(x),  int(y),  int(w),   int(h),
                                         int(xo), int(yo), int(adv), int(page)};
        } else if (tag == "kerning") {
            long first = -1, second = -1, amount = 0;
            if (!f.number("first", first, 0x10FFFF) || !f.number("second", second, 0x10FFFF) ||
                !f.number("amount", amount) || first < 0 || second < 0)
                return bad("bad kerning line");
            font.kernings[{char32_t(first), char32_t(second)}] = int(amount);
        }
        // "chars", "kernings" (counts) and anything unknown carry nothing we need.
    }

    if (!haveCommon) {
        fail(error, "no common line");
        return std::nullopt;
    }
    if (font.pages.empty()) {
        fail(error, "no page");
        return std::nullopt;
    }
    // BitmapLabel builds its page table from the declared pages, so after this check each glyph's
    // page has an entry there.
    for (const auto& [c, g] : font.glyphs)
        if (!font.pages.count(g.page)) {
            fail(error, "a glyph names page " + std::to_string(g.page) + ", which is not declared");
            return std::nullopt;
        }
    return font;
}

}  // namespace engine
