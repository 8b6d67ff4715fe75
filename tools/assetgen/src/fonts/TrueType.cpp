/*
 * Builds a complete TrueType file in memory from glyphs given as rows of pixels. Each glyph is cut
 * into rectangles, and each rectangle becomes one closed contour of four points. pixelTrueType
 * first collects outlines, advances and the code map, then computes the bounds, and only then
 * writes the tables, because several of them repeat those totals. A glyph's index in the outline
 * list is its glyph id in all tables, so outlines, advances and map entries must be added
 * together. The whole-file checksum is patched in last, once every other byte is fixed.
 */
#include "TrueType.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr int kPixel = 128;  // font units per pixel

// Growing byte buffer that writes numbers high byte first, as TrueType requires. The put methods
// overwrite bytes that must already exist; the others append.
class Bytes {
public:
    void u8(int v) { data.push_back(static_cast<unsigned char>(v & 0xff)); }
    // Also serves signed fields: the masking in u8 keeps the two's complement bytes, so -128 is
    // written as FF 80.
    void u16(int v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(uint32_t v) {
        u16(static_cast<int>(v >> 16));
        u16(static_cast<int>(v & 0xffff));
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) u8(t[i]);
    }
    void zeros(int n) {
        for (int i = 0; i < n; ++i) u8(0);
    }
    void pad4() {
        while (data.size() % 4) u8(0);
    }
    void put16(size_t at, int v) {
        data[at] = static_cast<unsigned char>((v >> 8) & 0xff);
        data[at + 1] = static_cast<unsigned char>(v & 0xff);
    }
    void put32(size_t at, uint32_t v) {
        put16(at, static_cast<int>(v >> 16));
        put16(at + 2, static_cast<int>(v & 0xffff));
    }
    std::vector<unsigned char> data;
};

// Adds the data up as big-endian 32-bit words, wrapping on overflow. Bytes past the end count as
// zero, so a table gives the same sum with or without its padding.
uint32_t checksum(const std::vector<unsigned char>& d) {
    uint32_t sum = 0;
    for (size_t i = 0; i < d.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < d.size() ? d[i + k] : 0);
        sum += word;
    }
    return sum;
}

struct Box {
    int x0, y0, x1, y1;  // font units, y up
};

// The lit pixels as rectangles: runs along each row, merged with the same run on the rows below.
std::vector<Box> rectangles(const PixelGlyph& g) {
    const int h = static_cast<int>(g.rows.size());
    struct Run {
        int x0, x1, top, bottom;
    };
    // `open` holds the runs that reached the previous row and may still grow; `done` holds those
    // that have ended.
    std::vector<Run> done, open;
    for (int r = 0; r < h; ++r) {
        std::vector<Run> row;
        const std::string& s = g.rows[r];
        for (int x = 0; x < static_cast<int>(s.size());) {
            if (s[x] != '#') {
                ++x;
                continue;
            }
            int end = x;
            while (end < static_cast<int>(s.size()) && s[end] == '#') ++end;
            row.push_back({x, end, r, r});
            x = end;
        }
        std::vector<Run> next;
        for (Run& run : row) {
            // Only a run with exactly the same ends continues a rectangle; a wider or narrower one
            // starts a new rectangle, so the boxes never overlap.
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Run& o) { return o.x0 == run.x0 && o.x1 == run.x1; });
            if (same != open.end()) {
                run.top = same->top;
                // Taking the matched run out leaves in `open` just the runs that stopped on the
                // previous row, which are then moved to `done`.
                open.erase(same);
            }
            next.push_back(run);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = next;
    }
    // Runs touching the bottom row have no later row to close them.
    done.insert(done.end(), open.begin(), open.end());
    std::vector<Box> boxes;
    for (const Run& run : done) {
        // row r spans from (h - r - drop) down to (h - r - 1 - drop) pixels above the baseline
        const int top = (h - run.top - g.drop) * kPixel;
        // In a glyph of 7 rows with drop 0, a run covering rows 1 to 5 gets top (7 - 1) * 128 =
        // 768 and bottom (7 - 5 - 1) * 128 = 128.
        const int bottom = (h - run.bottom - 1 - g.drop) * kPixel;
        boxes.push_back({run.x0 * kPixel, bottom, run.x1 * kPixel, top});
    }
    return boxes;
}

// The bounds stay zero until pixelTrueType has computed them, which must happen before glyphData
// writes them out.
struct Outline {
    std::vector<Box> boxes;
    Box bounds{0, 0, 0, 0};
};

std::vector<unsigned char> glyphData(const Outline& o) {
    // A blank glyph such as the space takes no bytes at all; two equal offsets in loca mark it as
    // empty.
    if (o.boxes.empty()) return {};
    Bytes b;
    b.u16(static_cast<int>(o.boxes.size()));
    b.u16(o.bounds.x0);
    b.u16(o.bounds.y0);
    b.u16(o.bounds.x1);
    b.u16(o.bounds.y1);
    // Index of each contour's last point: 3, 7, 11 and so on, as every box has four points.
    for (size_t i = 0; i < o.boxes.size(); ++i) b.u16(static_cast<int>(i * 4 + 3));
    b.u16(0);                                                    // no instructions
    for (size_t i = 0; i < o.boxes.size() * 4; ++i) b.u8(0x01);  // on-curve, 16-bit deltas
    // clockwise: up the left edge, along the top, down the right edge
    std::vector<std::pair<int, int>> points;
    for (const Box& r : o.boxes) {
        points.push_back({r.x0, r.y0});
        points.push_back({r.x0, r.y1});
        points.push_back({r.x1, r.y1});
        points.push_back({r.x1, r.y0});
    }
    // Coordinates are stored as differences from the previous point, all x values before all y
    // values. The running value carries over from one box to the next and restarts only between
    // the axes.
    int last = 0;
    for (const auto& p : points) {
        b.u16(p.first - last);
        last = p.first;
    }
    last = 0;
    for (const auto& p : points) {
        b.u16(p.second - last);
        last = p.second;
    }
    // The padding is part of the returned data, so every offset in loca stays a multiple of four.
    b.pad4();
    return b.data;
}

// Holds for ASCII only, since each byte becomes one UTF-16 unit.
void utf16(Bytes& b, const std::string& ascii) {
    for (char c : ascii) b.u16(static_cast<unsigned char>(c));
}

std::vector<unsigned char> nameTable(const std::string& family) {
    // PostScript names may not contain spaces, so "Valcrest Dot" becomes "ValcrestDot".
    const std::string postscript = [&] {
        std::string s;
        for (char c : family)
            if (c != ' ') s += c;
        return s;
    }();
    const std::vector<std::pair<int, std::string>> names = {
        {1, family}, {2, "Regular"},     {3, postscript + "-Regular"},
        {4, family}, {5, "Version 1.0"}, {6, postscript}};
    Bytes b;
    b.u16(0);
    b.u16(static_cast<int>(names.size()));
    // Start of the text storage: a 6-byte header plus 12 bytes per record, 78 for the six names.
    b.u16(6 + 12 * static_cast<int>(names.size()));
    int offset = 0;
    for (const auto& [id, text] : names) {
        // Platform 3, encoding 1 and language 0x409 mean Windows, Unicode BMP and US English,
        // hence the two bytes per character below.
        b.u16(3);
        b.u16(1);
        b.u16(0x409);
        b.u16(id);
        b.u16(static_cast<int>(text.size() * 2));
        b.u16(offset);
        offset += static_cast<int>(text.size() * 2);
    }
    // The texts must follow in the same order as the records, because the offsets were summed in
    // that order.
    for (const auto& [id, text] : names) utf16(b, text);
    return b.data;
}

// Expects the map sorted by code without duplicates; pixelTrueType sees to both before calling.
std::vector<unsigned char> cmapTable(const std::vector<std::pair<char32_t, int>>& map) {
    // format 4, one segment per run of consecutive codes with consecutive glyphs
    struct Segment {
        int first, last, delta;
    };
    std::vector<Segment> segments;
    for (const auto& [code, glyph] : map) {
        const int c = static_cast<int>(code);
        // Equal deltas mean that codes and glyph ids advance together: 65 to glyph 5 and 66 to
        // glyph 6 both give -60 and share a segment.
        if (!segments.empty() && segments.back().last + 1 == c && segments.back().delta == glyph - c) {
            segments.back().last = c;
        } else {
            segments.push_back({c, c, glyph - c});
        }
    }
    // Format 4 has to end with a segment for 0xffff. Its delta of 1 wraps the sum to 0, which is
    // .notdef.
    segments.push_back({0xffff, 0xffff, 1});
    const int n = static_cast<int>(segments.size());
    // Binary search hints: searchRange is twice the largest power of two not above n. For n = 5 it
    // is 8, with selector 2 and a remainder of 2.
    int searchRange = 2, selector = 0;
    while (searchRange * 2 <= 2 * n) {
        searchRange *= 2;
        ++selector;
    }
    Bytes b;
    b.u16(0);
    b.u16(1);
    b.u16(3);
    b.u16(1);
    b.u32(12);
    b.u16(4);
    // Subtable length: 14 bytes of header, 2 of padding between the end and start codes, and four
    // arrays of 2 * n bytes.
    b.u16(16 + 8 * n);
    b.u16(0);
    b.u16(2 * n);
    b.u16(searchRange);
    b.u16(selector);
    b.u16(2 * n - searchRange);
    for (const auto& s : segments) b.u16(s.last);
    b.u16(0);
    for (const auto& s : segments) b.u16(s.first);
    for (const auto& s : segments) b.u16(s.delta & 0xffff);
    // A zero range offset tells the reader to compute the glyph as code plus delta, modulo 65536.
    for (int i = 0; i < n; ++i) b.u16(0);
    return b.data;
}

}  // namespace

std::vector<unsigned char> pixelTrueType(const std::string& family, const PixelFaceMetrics& m,
                                         const std::vector<PixelGlyph>& glyphs) {
    // glyph 0 is .notdef: an empty box
    std::vector<Outline> outlines(1);
    std::vector<int> advances{5 * kPixel};
    {
        PixelGlyph box{0, {"####", "#..#", "#..#", "#..#", "#..#", "#..#", "####"}, 0, 5};
        outlines[0].boxes = rectangles(box);
    }
    std::vector<std::pair<char32_t, int>> map;
    for (const PixelGlyph& g : glyphs) {
        // The format 4 map holds 16-bit codes, so a larger one is refused rather than cut short.
        if (g.code > 0xffff) throw std::logic_error("pixel face: code outside the BMP");
        Outline o;
        o.boxes = rectangles(g);
        outlines.push_back(o);
        advances.push_back(g.advance * kPixel);
        map.push_back({g.code, static_cast<int>(outlines.size() - 1)});
    }
    // Sorting gives the ascending order that cmap needs and puts equal codes side by side, so
    // comparing neighbours finds every duplicate.
    std::sort(map.begin(), map.end());
    for (size_t i = 1; i < map.size(); ++i)
        if (map[i].first == map[i - 1].first) throw std::logic_error("pixel face: a code twice");

    // Starting from zero keeps the origin inside the overall box, while each glyph's own bounds
    // start from its first box.
    Box all{0, 0, 0, 0};
    int maxPoints = 0, maxContours = 0;
    for (Outline& o : outlines) {
        if (o.boxes.empty()) continue;
        o.bounds = o.boxes.front();
        for (const Box& r : o.boxes) {
            o.bounds.x0 = std::min(o.bounds.x0, r.x0);
            o.bounds.y0 = std::min(o.bounds.y0, r.y0);
            o.bounds.x1 = std::max(o.bounds.x1, r.x1);
            o.bounds.y1 = std::max(o.bounds.y1, r.y1);
        }
        all.x0 = std::min(all.x0, o.bounds.x0);
        all.y0 = std::min(all.y0, o.bounds.y0);
        all.x1 = std::max(all.x1, o.bounds.x1);
        all.y1 = std::max(all.y1, o.bounds.y1);
        maxContours = std::max(maxContours, static_cast<int>(o.boxes.size()));
        maxPoints = std::max(maxPoints, static_cast<int>(o.boxes.size() * 4));
    }
    const int count = static_cast<int>(outlines.size());
    const int upem = m.em * kPixel;
    const int ascent = m.ascent * kPixel, descent = m.descent * kPixel, gap = m.lineGap * kPixel;
    const int maxAdvance = *std::max_element(advances.begin(), advances.end());

    // Keyed by tag so that iteration follows byte order, as the table directory requires; "OS/2"
    // comes before the lower-case tags.
    std::map<std::string, std::vector<unsigned char>> tables;
    {
        Bytes glyf, loca;
        for (const Outline& o : outlines) {
            loca.u32(static_cast<uint32_t>(glyf.data.size()));
            const auto d = glyphData(o);
            glyf.data.insert(glyf.data.end(), d.begin(), d.end());
        }
        // One entry more than there are glyphs: a glyph's length is the next offset minus its own,
        // so the last one needs an end mark.
        loca.u32(static_cast<uint32_t>(glyf.data.size()));
        if (glyf.data.empty()) glyf.zeros(4);
        tables["glyf"] = glyf.data;
        tables["loca"] = loca.data;
    }
    {
        Bytes b;
        b.u32(0x00010000);
        b.u32(0x00010000);
        b.u32(0);  // checksum adjustment, set at the end
        b.u32(0x5F0F3CF5);
        b.u16(0x0009);  // baseline at y 0, integer scaling of ppem
        b.u16(upem);
        b.zeros(16);  // created, modified
        b.u16(all.x0);
        b.u16(all.y0);
        b.u16(all.x1);
        b.u16(all.y1);
        b.u16(0);
        b.u16(8);
        b.u16(2);
        // Must agree with the 32-bit entries written to loca.
        b.u16(1);  // long offsets
        b.u16(0);
        tables["head"] = b.data;
    }
    {
        Bytes b;
        b.u32(0x00010000);
        b.u16(ascent);
        // Negative because it lies below the baseline: a descent of 1 pixel gives -128. The later
        // Windows descent in OS/2 is positive instead.
        b.u16(-descent);
        b.u16(gap);
        b.u16(maxAdvance);
        b.u16(0);
        b.u16(0);
        b.u16(all.x1);
        b.u16(1);
        b.u16(0);
        b.zeros(10);
        b.u16(0);
        // Number of advance entries in hmtx; it equals the glyph count because every glyph is
        // given its own pair there.
        b.u16(count);
        tables["hhea"] = b.data;
    }
    {
        Bytes b;
        b.u32(0x00010000);
        b.u16(count);
        b.u16(maxPoints);
        b.u16(maxContours);
        b.u16(0);
        b.u16(0);
        b.u16(2);
        b.zeros(16);
        tables["maxp"] = b.data;
    }
    {
        Bytes b;
        for (int i = 0; i < count; ++i) {
            b.u16(advances[i]);
            // The left side bearing is the outline's left edge, so glyphs are placed just as their
            // pixel columns say.
            b.u16(outlines[i].boxes.empty() ? 0 : outlines[i].bounds.x0);
        }
        tables["hmtx"] = b.data;
    }
    {
        Bytes b;
        b.u16(4);                // version
        b.u16(4 * kPixel + 64);  // average width
        b.u16(400);
        b.u16(5);
        b.u16(0);                                              // installable
        for (int i = 0; i < 4; ++i) b.u16(m.em * kPixel / 2);  // sub- and superscript sizes
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u16(kPixel);      // strikeout size
        b.u16(3 * kPixel);  // strikeout position
        b.u16(0);           // family class
        b.zeros(10);        // panose
        b.u32(0x00000203);  // Basic Latin, Latin-1, Cyrillic ranges (bits 0, 1, 9)
        b.u32(0);
        b.u32(0);
        b.u32(0);
        b.tag("VLCR");
        b.u16(0x0040);  // regular
        // First and last mapped code, which relies on the map having been sorted above.
        b.u16(map.empty() ? 0 : static_cast<int>(std::min<char32_t>(map.front().first, 0xffff)));
        b.u16(map.empty() ? 0 : static_cast<int>(std::min<char32_t>(map.back().first, 0xffff)));
        b.u16(ascent);
        b.u16(-descent);
        b.u16(gap);
        b.u16(ascent);
        b.u16(descent);
        b.u32(0x00000005);  // Latin 1 and Cyrillic code pages
        b.u32(0);
        b.u16(7 * kPixel);  // x height: the capitals
        b.u16(7 * kPixel);  // cap height
        b.u16(0);
        b.u16(' ');
        b.u16(1);
        tables["OS/2"] = b.data;
    }
    {
        Bytes b;
        // Version 3 of this table carries no glyph names.
        b.u32(0x00030000);
        b.u32(0);
        b.u16(-kPixel);
        b.u16(kPixel);
        b.zeros(20);
        tables["post"] = b.data;
    }
    tables["cmap"] = cmapTable(map);
    tables["name"] = nameTable(family);

    // the font file: the table directory, then the tables in tag order, each on four bytes
    const int numTables = static_cast<int>(tables.size());
    // The same kind of search hints, in units of 16-byte directory entries: ten tables give 128,
    // selector 3 and a remainder of 32.
    int searchRange = 16, selector = 0;
    while (searchRange * 2 <= numTables * 16) {
        searchRange *= 2;
        ++selector;
    }
    Bytes file;
    file.u32(0x00010000);
    file.u16(numTables);
    file.u16(searchRange);
    file.u16(selector);
    file.u16(numTables * 16 - searchRange);
    // The first table follows the directory: 12 + 16 * 10 = 172, already a multiple of four.
    uint32_t offset = 12 + 16 * static_cast<uint32_t>(numTables);
    size_t headAt = 0;
    for (const auto& [tag, data] : tables) {
        file.tag(tag.c_str());
        file.u32(checksum(data));
        file.u32(offset);
        // The directory holds the unpadded length, while the offset moves on by the padded one:
        // the 54 bytes of head take up 56.
        file.u32(static_cast<uint32_t>(data.size()));
        if (tag == "head") headAt = offset;
        offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        file.data.insert(file.data.end(), data.begin(), data.end());
        file.pad4();
    }
    // The adjustment field lies 8 bytes into head and is still zero when the sum is taken. Adding
    // the difference brings the checksum of the whole file to 0xB1B0AFBA, so no byte may change
    // after this.
    file.put32(headAt + 8, 0xB1B0AFBA - checksum(file.data));
    return file.data;
}

}  // namespace assetgen
