#include "engine/data/PlistGuard.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// ---- XML

bool isContainerOpen(std::string_view tag) {
    return tag.starts_with("array") || tag.starts_with("dict");
}

bool isContainerClose(std::string_view tag) {
    for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
        if (tag.starts_with(name) && tag.size() > name.size()) {
            const char next = tag[name.size()];
            if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r') return true;
        }
    }
    return false;
}

// Counts container nesting from the tags. Every ambiguity errs towards a deeper count: opening
// tags count everywhere, closing tags only outside comments and character data, and a stray
// close never lowers the count below zero.
std::optional<std::string> xmlProblem(std::string_view xml) {
    int depth = 0;
    size_t quietUntil = 0;  // end of the comment or CDATA section being scanned
    size_t tagEnd = 0;      // the first '>' at or after the last tag looked at, or npos
    for (size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i + 1)) {
        const std::string_view rest = xml.substr(i + 1);
        if (i >= quietUntil) {
            for (auto [open, close] :
                 {std::pair<std::string_view, std::string_view>{"!--", "-->"}, {"![CDATA[", "]]>"}}) {
                if (rest.starts_with(open)) {
                    const size_t end = xml.find(close, i + 1 + open.size());
                    quietUntil = end == std::string_view::npos ? xml.size() : end + close.size();
                }
            }
        }
        if (rest.starts_with('/')) {
            if (i >= quietUntil && isContainerClose(rest.substr(1))) depth = std::max(0, depth - 1);
            continue;
        }
        if (!isContainerOpen(rest)) continue;
        // Remembered, so that a run of tags that never close costs one scan, not one each.
        if (tagEnd != std::string_view::npos && tagEnd <= i) tagEnd = xml.find('>', i);
        const size_t end = tagEnd;
        const bool selfClosing = end != std::string_view::npos && xml[end - 1] == '/';
        if (!selfClosing && ++depth > kPlistMaxDepth) return "nested too deeply";
    }
    return std::nullopt;
}

// ---- binary

constexpr size_t kTrailerSize = 32;

uint64_t readBigEndian(std::string_view bytes, size_t at, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The object graph of a binary property list, checked only as far as nesting and sharing go.
class BinaryGraph {
public:
    struct Refs {
        size_t at = 0;       // offset of the first object reference
        uint64_t count = 0;  // number of references (keys and values for a dictionary)
        bool container = false;
    };

    static std::optional<std::string> open(std::string_view bytes, BinaryGraph& out) {
        if (bytes.size() < 8 + kTrailerSize) return "binary data too short";
        out._bytes = bytes;
        out._trailerAt = bytes.size() - kTrailerSize;
        out._offsetSize = static_cast<unsigned char>(bytes[out._trailerAt + 6]);
        out._refSize = static_cast<unsigned char>(bytes[out._trailerAt + 7]);
        out._objects = readBigEndian(bytes, out._trailerAt + 8, 8);
        out._top = readBigEndian(bytes, out._trailerAt + 16, 8);
        out._table = readBigEndian(bytes, out._trailerAt + 24, 8);
        if (out._offsetSize < 1 || out._offsetSize > 8 || out._refSize < 1 || out._refSize > 8)
            return "bad integer widths in the trailer";
        if (out._table < 8 || out._table > out._trailerAt) return "offset table outside the data";
        if (out._objects == 0 || out._objects > (out._trailerAt - out._table) / out._offsetSize)
            return "object count does not fit the offset table";
        if (out._top >= out._objects) return "top object out of range";
        return std::nullopt;
    }

    uint64_t top() const { return _top; }

    // The references an object holds (none for a scalar), or nullopt when the object runs past
    // the data or is a string with a NUL character, which libplist aborts on.
    std::optional<Refs> refs(uint64_t object) const {
        const uint64_t offset = readBigEndian(_bytes, _table + object * _offsetSize, _offsetSize);
        if (offset < 8 || offset >= _table) return std::nullopt;
        const auto marker = static_cast<unsigned char>(_bytes[offset]);
        const unsigned type = marker >> 4;
        const bool string = type == 0x5 || type == 0x6, dict = type == 0xD;
        if (!string && type != 0xA && type != 0xC && !dict)
            return Refs{};  // sizes of other scalars do not matter
        const auto count = countAt(offset, marker & 0xF);
        if (!count) return std::nullopt;
        auto [n, at] = *count;
        if (string) {
            const size_t unit = type == 0x5 ? 1 : 2;
            if (n > (_trailerAt - at) / unit) return std::nullopt;
            for (uint64_t i = 0; i < n; ++i)
                if (readBigEndian(_bytes, at + i * unit, unit) == 0) return std::nullopt;
            return Refs{};
        }
        const uint64_t room = (_trailerAt - at) / _refSize;
        if (n > (dict ? room / 2 : room)) return std::nullopt;
        return Refs{at, dict ? n * 2 : n, true};
    }

    std::optional<uint64_t> ref(const Refs& r, uint64_t index) const {
        const uint64_t object = readBigEndian(_bytes, r.at + index * _refSize, _refSize);
        if (object >= _objects) return std::nullopt;
        return object;
    }

private:
    // The length in the low nibble of a marker, or in the integer that follows it when the
    // nibble is 0xF, and where the object's contents start.
    std::optional<std::pair<uint64_t, size_t>> countAt(size_t offset, unsigned info) const {
        if (info != 0xF) return std::pair<uint64_t, size_t>{info, offset + 1};
        if (offset + 2 > _trailerAt) return std::nullopt;
        const auto intMarker = static_cast<unsigned char>(_bytes[offset + 1]);
        if ((intMarker >> 4) != 1 || (intMarker & 0xF) > 3) return std::nullopt;
        const size_t width = size_t{1} << (intMarker & 0xF);
        if (offset + 2 + width > _trailerAt) return std::nullopt;
        return std::pair<uint64_t, size_t>{readBigEndian(_bytes, offset + 2, width), offset + 2 + width};
    }

    std::string_view _bytes;
    size_t _trailerAt = 0, _offsetSize = 0, _refSize = 0;
    uint64_t _objects = 0, _top = 0, _table = 0;
};

// Walks the graph once, remembering each object's expanded size and height, so a shared object
// costs one visit however often it is referenced.
std::optional<std::string> binaryProblem(std::string_view bytes) {
    BinaryGraph graph;
    if (auto problem = BinaryGraph::open(bytes, graph)) return problem;

    struct Shape {
        uint64_t nodes = 1;
        int height = 0;  // containers nested inside and including this object
    };
    struct Frame {
        uint64_t object;
        BinaryGraph::Refs refs;
        uint64_t next = 0;
        Shape shape;
    };
    std::unordered_map<uint64_t, Shape> done;
    std::unordered_set<uint64_t> onPath;
    std::vector<Frame> path;

    auto enter = [&](uint64_t object) -> std::optional<std::string> {
        if (onPath.contains(object)) return "an object contains itself";
        const auto refs = graph.refs(object);
        if (!refs) return "malformed object";
        if (refs->container && path.size() >= static_cast<size_t>(kPlistMaxDepth)) return "nested too deeply";
        path.push_back({object, *refs, 0, {1, refs->container ? 1 : 0}});
        onPath.insert(object);
        return std::nullopt;
    };
    auto addChild = [](Shape& parent, const Shape& child) -> std::optional<std::string> {
        parent.nodes += child.nodes;
        parent.height = std::max(parent.height, child.height + 1);
        if (parent.nodes > kPlistMaxNodes) return "too many nodes";
        if (parent.height > kPlistMaxDepth) return "nested too deeply";
        return std::nullopt;
    };

    if (auto problem = enter(graph.top())) return problem;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next < frame.refs.count) {
            const auto child = graph.ref(frame.refs, frame.next++);
            if (!child) return "object reference out of range";
            if (auto it = done.find(*child); it != done.end()) {
                if (auto problem = addChild(frame.shape, it->second)) return problem;
            } else if (auto problem = enter(*child)) {
                return problem;
            }
            continue;
        }
        const Frame finished = frame;
        path.pop_back();
        onPath.erase(finished.object);
        done.emplace(finished.object, finished.shape);
        if (!path.empty()) {
            if (auto problem = addChild(path.back().shape, finished.shape)) return problem;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> plistShapeProblem(std::string_view bytes) {
    // libplist takes anything that starts like a binary list down its binary path.
    if (bytes.starts_with("bplist")) return binaryProblem(bytes);
    return xmlProblem(bytes);
}

}  // namespace engine
