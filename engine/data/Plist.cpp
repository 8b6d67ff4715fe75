/*
 * Turns property lists into Value trees and back through libplist, and parses geometry strings
 * written in braces. Reading strips a byte-order mark, refuses empty or oversized input and runs
 * the shape check, and only then decodes and converts the tree recursively; refused input is
 * logged and gives a null Value. Writing goes the other way, from Value to libplist nodes to XML
 * text, where an empty string means failure. The geometry parsers share one scanner and accept a
 * text only when all of it matches.
 */
#include "engine/data/Plist.h"

#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/RealText.h"
#include "engine/data/FileRead.h"
#include "engine/data/PlistGuard.h"

namespace engine {
namespace {

// plist_free releases a node with everything below it, so only the root of a tree may be held this
// way.
struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far above any asset or store; a file in the way of one is not read whole into memory.
constexpr uint64_t kMostPlistFileBytes = uint64_t{64} << 20;

// Dates in property lists count from 2001-01-01 UTC.
constexpr int64_t kPlistEpochInUnix = 978307200;

// Fractions of a second are dropped. A count of 0 gives 2001-01-01T00:00:00Z, and a negative count
// gives an earlier date.
std::string dateText(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    const std::time_t t = static_cast<std::time_t>(kPlistEpochInUnix + sec);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return {};
    // A 32-bit count of seconds stays within the years 1932 to 2069, so the text takes 20
    // characters and fits.
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return std::string(text, n);
}

// Packs three bytes into 24 bits and cuts them into four 6-bit digits, high bits first. A short
// last group is filled with zero bits and padded: the single byte 0x4D gives group 0x4D0000,
// digits 19 and 16, and so "TQ==".
std::string base64(const char* bytes, uint64_t length) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (uint64_t i = 0; i < length; i += 3) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(3, length - i));
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes need n + 1 digits, hence k <= n; the remaining places become padding.
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// Copies the text, since the pointer still belongs to the node. The copy stops at the first NUL or
// at the stated length, whichever comes first.
std::string stringOf(plist_t node) {
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::string(text, strnlen(text, length)) : std::string();
}

// Depth is bounded by the shape check done before decoding; the limit here keeps the recursion
// safe even for trees built some other way.
Value toValue(plist_t node, int depth) {
    // A branch below the limit turns into null while the rest of the tree is still converted;
    // toNode instead gives up on the whole tree.
    if (depth > kPlistMaxDepth) return {};
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return Value(static_cast<int64_t>(u));  // negative integers are stored two's complement
        }
        // UIDs, dates and data lose their type here: toNode would write them back as integers and
        // strings.
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            return Value(static_cast<int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
            return Value(stringOf(node));
        case PLIST_DATE:
            return Value(dateText(node));
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return Value(base64(bytes, bytes ? length : 0));  // as the XML form shows it
        }
        case PLIST_ARRAY: {
            ValueVector items;
            const uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i)
                items.push_back(toValue(plist_array_get_item(node, i), depth + 1));
            return Value(std::move(items));
        }
        case PLIST_DICT: {
            ValueMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                // A null item marks the end of the dictionary. Keys are handed over as allocated
                // copies, so each is freed here, as is the iterator after the loop.
                if (!item) {
                    std::free(key);
                    break;
                }
                map.insert_or_assign(key ? key : "", toValue(item, depth + 1));
                std::free(key);
            }
            std::free(it);
            return Value(std::move(map));
        }
        default:
            return {};
    }
}

// Null values have no property-list form and are left out.
plist_t toNode(const Value& v, int depth) {
    if (depth > kPlistMaxDepth) return nullptr;
    switch (v.type()) {
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Bool:
            return plist_new_bool(v.asBool());
        case Value::Type::Int:
            // Keeps the bit pattern, as the cast in toValue does: -1 goes in as 2^64 - 1 and is
            // cast back to -1.
            return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
        case Value::Type::Double:
            return plist_new_real(v.asDouble());
        case Value::Type::String:
            return plist_new_string(v.asString().c_str());
        case Value::Type::Vector: {
            plist_t array = plist_new_array();
            for (const Value& item : v.asValueVector()) {
                // Skipped before the call, so that a null child below can only mean failure. Later
                // items move down: [1, null, 2] is written as [1, 2].
                if (item.isNull()) continue;
                plist_t child = toNode(item, depth + 1);
                if (!child) {
                    // Also frees the children already appended, since the array owns them. The
                    // failure then passes up through every level, so no partial tree is returned.
                    plist_free(array);
                    return nullptr;
                }
                plist_array_append_item(array, child);
            }
            return array;
        }
        case Value::Type::Map: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : v.asValueMap()) {
                if (item.isNull()) continue;
                plist_t child = toNode(item, depth + 1);
                if (!child) {
                    plist_free(dict);
                    return nullptr;
                }
                plist_dict_set_item(dict, key.c_str(), child);
            }
            return dict;
        }
    }
    return nullptr;
}

// ---- "{x, y}" strings

class Scanner {
public:
    // Holds only a view, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : _text(text) {}

    void skipSpace() {
        while (_pos < _text.size() &&
               (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
            ++_pos;
    }
    // On a mismatch the character stays unread, though the space before it is already skipped.
    bool take(char c) {
        skipSpace();
        if (_pos >= _text.size() || _text[_pos] != c) return false;
        ++_pos;
        return true;
    }
    std::optional<float> number() {
        skipSpace();
        if (_pos < _text.size() && _text[_pos] == '+') ++_pos;  // from_chars takes only a minus
        float value = 0;
        const char* first = _text.data() + _pos;
        const char* last = _text.data() + _text.size();
        const char* end = textToReal(first, last, value);
        // Infinities and NaN are refused too, so parsed geometry holds finite numbers only.
        if (!end || !std::isfinite(value)) return std::nullopt;
        _pos += static_cast<size_t>(end - first);
        return value;
    }
    bool atEnd() {
        skipSpace();
        return _pos == _text.size();
    }

private:
    std::string_view _text;
    size_t _pos = 0;
};

// Stops right after its closing brace and leaves the rest to the caller, which lets parseRect read
// two pairs in a row.
std::optional<Vec2> pair(Scanner& s) {
    if (!s.take('{')) return std::nullopt;
    const auto x = s.number();
    if (!x || !s.take(',')) return std::nullopt;
    const auto y = s.number();
    if (!y || !s.take('}')) return std::nullopt;
    return Vec2{*x, *y};
}

}  // namespace

Value readPlistData(std::string_view bytes, std::string_view nameForLog) {
    // Some editors start UTF-8 text with a byte-order mark, which the decoder does not take.
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (bytes.empty()) {
        logError(format("plist: %.*s is empty", static_cast<int>(nameForLog.size()), nameForLog.data()));
        return {};
    }
    // The decoder takes a 32-bit length; without this test the cast below would turn 2^32 + 10
    // bytes into 10.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        logError(format("plist: %.*s is too large", static_cast<int>(nameForLog.size()), nameForLog.data()));
        return {};
    }
    if (const auto problem = plistShapeProblem(bytes)) {
        logError(format("plist: %.*s is malformed (%s)", static_cast<int>(nameForLog.size()),
                        nameForLog.data(), problem->c_str()));
        return {};
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // Frees the tree on both ways out. toValue copies what it needs, so the result doesn't depend
    // on the nodes.
    const PlistPtr owner(root);
    if (!root) {
        logError(format("plist: %.*s is malformed", static_cast<int>(nameForLog.size()), nameForLog.data()));
        return {};
    }
    return toValue(root, 0);
}

Value readPlistFile(const std::filesystem::path& file) {
    const FileRead read = readRegularFile(file, kMostPlistFileBytes);
    if (!read.ok()) {
        logError("plist: cannot read " + read.message);
        return {};
    }
    return readPlistData(read.bytes, file.string());
}

std::string toPlistXml(const Value& root) {
    const PlistPtr node(toNode(root, 0));
    // A null root ends here as well, because toNode has no node for it.
    if (!node) return {};
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    std::string out = xml ? std::string(xml, length) : std::string();
    plist_to_xml_free(xml);
    return out;
}

bool writePlistFile(const std::filesystem::path& file, const Value& root) {
    const std::string xml = toPlistXml(root);
    // Tested before the file is opened, since opening truncates it: a tree that can't be converted
    // leaves an existing file untouched.
    if (xml.empty()) {
        logError(format("plist: nothing writable for %s", file.c_str()));
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point, as well as a failed open.
    out.close();
    if (!out) {
        logError(format("plist: cannot write %s", file.c_str()));
        return false;
    }
    return true;
}

std::optional<Vec2> parsePoint(std::string_view text) {
    Scanner s(text);
    const auto p = pair(s);
    // Trailing space is fine but other text is not: "{1, 2} " parses, "{1, 2} 3" does not.
    if (!p || !s.atEnd()) return std::nullopt;
    return p;
}

std::optional<Size> parseSize(std::string_view text) {
    const auto p = parsePoint(text);
    if (!p) return std::nullopt;
    return Size{p->x, p->y};
}

// The outer braces hold two pairs, origin first: "{{1, 2}, {30, 40}}" gives x 1, y 2, width 30,
// height 40. Negative sizes pass unchanged.
std::optional<Rect> parseRect(std::string_view text) {
    Scanner s(text);
    if (!s.take('{')) return std::nullopt;
    const auto origin = pair(s);
    if (!origin || !s.take(',')) return std::nullopt;
    const auto size = pair(s);
    if (!size || !s.take('}') || !s.atEnd()) return std::nullopt;
    return Rect{origin->x, origin->y, size->x, size->y};
}

}  // namespace engine
