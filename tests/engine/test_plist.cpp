/*
 * Checks the property-list code from both ends: value trees go out as XML and come back, and a
 * binary list from another encoder is read directly. Small builders make lists that are too deep,
 * cyclic or heavily shared, which would be impractical to write out by hand. The rule running
 * through the reading tests is that unusable input gives a null Value and one log line carrying
 * the source name passed in. Loops that count log lines create a LogCapture per input, so each
 * count belongs to one input. The last test covers the separate brace-text parsers for points,
 * sizes and rectangles.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/Plist.h"

using namespace engine;

namespace {

// {"name": "Kestrel", "count": 3, "neg": -12, "scale": 0.5, "on": true, "off": false,
//  "list": [1, "two", {"deep": 2.25}], "when": 2021-03-04 05:06:07 UTC, "blob": data "hi!?"},
// written by a different encoder than ours.
const std::string kBinaryFixture(
    "\x62\x70\x6c\x69\x73\x74\x30\x30\xd9\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x12\x13\x14"
    "\x15\x16\x17\x54\x62\x6c\x6f\x62\x55\x63\x6f\x75\x6e\x74\x54\x6c\x69\x73\x74\x54\x6e\x61\x6d\x65"
    "\x53\x6e\x65\x67\x53\x6f\x66\x66\x52\x6f\x6e\x55\x73\x63\x61\x6c\x65\x54\x77\x68\x65\x6e\x44\x68"
    "\x69\x21\x3f\x10\x03\xa3\x0d\x0e\x0f\x10\x01\x53\x74\x77\x6f\xd1\x10\x11\x54\x64\x65\x65\x70\x23"
    "\x40\x02\x00\x00\x00\x00\x00\x00\x57\x4b\x65\x73\x74\x72\x65\x6c\x13\xff\xff\xff\xff\xff\xff\xff"
    "\xf4\x08\x09\x23\x3f\xe0\x00\x00\x00\x00\x00\x00\x33\x41\xc2\xf8\x51\x1f\x80\x00\x00\x08\x1b\x20"
    "\x26\x2b\x30\x34\x38\x3b\x41\x46\x4b\x4d\x51\x53\x57\x5a\x5f\x68\x70\x79\x7a\x7b\x84\x00\x00\x00"
    "\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x8d",
    197);

// The tree holds values that are easily lost in text: 1e-9 printed with six fixed decimals becomes
// 0, 1.0 / 3 needs full precision, and XML line-end rules fold a raw \r\n into \n. It must hold no
// null entries, because the writer drops those and the tree read back would no longer equal this
// one.
Value nestedTree() {
    ValueMap inner{{"deep", ValueVector{Value(true), Value(false)}}, {"empty", ValueMap{}}};
    return ValueMap{
        {"yes", true},
        {"no", false},
        {"int", 42},
        {"negative", -7},
        {"wide", int64_t{1} << 40},
        {"real", 2.5},
        {"tiny", 1e-9},
        {"third", 1.0 / 3},
        {"text", "h\xc3\xa9llo <&> \"quoted\" \xed\x95\x9c\xea\xb8\x80"},
        {"spaced", "  two\r\nlines  "},
        {"blank", ""},
        {"list", ValueVector{1, "two", ValueMap{{"k", 3.25}}, ValueVector{}}},
        {"dict", ValueMap{{"inner", inner}}},
    };
}

// A binary list of arrays, one per entry of `children`, each holding references to the arrays
// named by index; object 0 is the root.
std::string binaryArrays(const std::vector<std::vector<uint32_t>>& children) {
    // Layout is header, objects, offset table, trailer. For children {{1, 1}, {}}, object 0 starts
    // at byte 8 and takes 1 + 2 * 4 bytes, object 1 starts at 17, and the table starts at 18 with
    // the entries 8 and 17.
    std::string out = "bplist00";
    std::vector<uint32_t> offsets;
    auto put32 = [&out](uint32_t v) {
        // Most significant byte first, as the format stores its integers.
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    for (const auto& refs : children) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        // The low four bits carry the entry count, and 15 there means that a longer count follows,
        // so an entry of `children` may hold at most 14 references.
        out += static_cast<char>(0xA0 | refs.size());
        for (uint32_t r : refs) put32(r);
    }
    // Must be taken before the offsets are appended, since the trailer has to point at the first
    // of them.
    const uint64_t table = out.size();
    for (uint32_t o : offsets) put32(o);
    // The trailer is 32 bytes counted from the end of the data: six zeros, two widths and three
    // 64-bit numbers. Both widths are 4 to match put32; with one-byte references a chain of 100000
    // arrays could not be expressed.
    out += std::string(6, '\0');
    out += '\x04';  // offset width
    out += '\x04';  // reference width
    // Object count, index of the root object, position of the offset table.
    for (uint64_t v : {uint64_t{children.size()}, uint64_t{0}, table})
        for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    return out;
}

// n arrays, each referring `fanOut` times to the next; the last is empty.
std::string chainOfArrays(int n, int fanOut) {
    std::vector<std::vector<uint32_t>> children(static_cast<size_t>(n));
    // Stopping at i + 1 < n leaves the last array empty and keeps references within range. With n
    // = 3 and fanOut = 2 the lists are {1, 1}, {2, 2}, {}, so three stored objects expand to 1 + 2
    // + 4 = 7 arrays.
    for (int i = 0; i + 1 < n; ++i)
        children[static_cast<size_t>(i)].assign(fanOut, static_cast<uint32_t>(i + 1));
    return binaryArrays(children);
}

std::string nestedXmlArrays(int depth) {
    std::string xml = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

// Follows first elements only, in a loop so that depth costs no stack. An empty array counts as a
// level: [[]] gives 2. Anything that is not an array gives 0, so a failed read cannot pass for a
// nested one.
int arrayDepth(const Value& v) {
    int depth = 0;
    for (const Value* p = &v; p->type() == Value::Type::Vector; ++depth) {
        if (p->asValueVector().empty()) return depth + 1;
        p = &p->asValueVector().front();
    }
    return depth;
}

}  // namespace

TEST(Plist, XmlRoundTripKeepsNestedTreeAndScalarKinds) {
    const Value tree = nestedTree();
    const std::string xml = toPlistXml(tree);
    ASSERT_NE(xml.find("<dict>"), std::string::npos);
    EXPECT_EQ(readPlistData(xml), tree);

    // The same tree again through a file. The write is asserted because the comparisons below mean
    // nothing without the file.
    TempDir dir;
    ASSERT_TRUE(writePlistFile(dir / "tree.plist", tree));
    const Value back = readPlistFile(dir / "tree.plist");
    EXPECT_EQ(back, tree);
    // Kinds survive, not just values that convert alike.
    EXPECT_EQ(back["int"].type(), Value::Type::Int);
    EXPECT_EQ(back["real"].type(), Value::Type::Double);
    EXPECT_EQ(back["yes"].type(), Value::Type::Bool);
    EXPECT_EQ(back["negative"].asInt64(), -7);
    // 2^40 does not fit in 32 bits, so this fails if the number is narrowed on the way.
    EXPECT_EQ(back["wide"].asInt64(), int64_t{1} << 40);
}

TEST(Plist, NullEntriesAreLeftOutWhenWriting) {
    const Value tree = ValueMap{{"kept", 1}, {"gone", Value()}};
    // The key disappears together with its null value; it does not come back as an empty string or
    // a null entry.
    EXPECT_EQ(readPlistData(toPlistXml(tree)), (Value(ValueMap{{"kept", 1}})));
}

// The call names no format: readPlistData takes binary and XML alike and has to tell them apart by
// their bytes.
TEST(Plist, ReadsBinaryLists) {
    LogCapture log;
    const Value v = readPlistData(kBinaryFixture, "fixture.bplist");
    ASSERT_EQ(v.type(), Value::Type::Map);
    EXPECT_EQ(v["name"], Value("Kestrel"));
    EXPECT_EQ(v["count"], Value(3));
    EXPECT_EQ(v["neg"], Value(-12));
    EXPECT_EQ(v["scale"], Value(0.5));
    EXPECT_EQ(v["on"], Value(true));
    EXPECT_EQ(v["off"], Value(false));
    EXPECT_EQ(v["list"], (Value(ValueVector{1, "two", ValueMap{{"deep", 2.25}}})));
    // Dates come back as UTC text, not as a number or a kind of their own.
    EXPECT_EQ(v["when"], Value("2021-03-04T05:06:07Z"));
    EXPECT_EQ(v["blob"], Value("aGkhPw=="));  // data reads as its base64 text
    // A successful read must stay silent, otherwise a log line would no longer signal a failure.
    EXPECT_TRUE(log.lines().empty());
}

TEST(Plist, MalformedInputYieldsNullAndOneLineNamingIt) {
    // The bytes are held as std::string with explicit lengths where they contain NUL, since
    // construction from a bare literal would stop at the first one.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"plain text", "this is not a property list"},
        {"mismatched close", "<plist><dict><key>a</key><string>x</dict></plist>"},
        {"unclosed array", "<plist><array><integer>1</integer></plist>"},
        {"truncated binary", kBinaryFixture.substr(0, 100)},
        {"binary header only", "bplist00"},
        {"array containing itself", binaryArrays({{0}})},
        {"reference past the last object", binaryArrays({{7}})},
        // libplist aborts on strings with a NUL character, so these must not reach it.
        {"NUL in a key",
         std::string(
             "\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x53\x61\x00\x62\x10\x01\x08\x0b\x0f\x00\x00"
             "\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x11",
             52)},
        {"NUL in a string",
         std::string(
             "\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x53\x78\x00\x79\x08\x0b\x0d\x00\x00"
             "\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x11",
             52)},
        {"NUL in a UTF-16 string",
         std::string(
             "\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x62\x00\xe9\x00\x00\x08\x0b\x0d\x00"
             "\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00"
             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x12",
             53)},
        // Shared objects that expand to 2^40 nodes: decoding them naively never finishes.
        {"exponential sharing", chainOfArrays(40, 2)},
        // Nesting this deep overflows a recursive decoder's stack.
        {"deep binary nesting", chainOfArrays(100000, 1)},
        {"deep xml nesting", nestedXmlArrays(300000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_TRUE(readPlistData(c.bytes, "case.plist").isNull());
        // Exactly one line of any content, and the next check shows that it is the one with the
        // name. A reader that reports the same failure at two levels fails here.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("case.plist"), 1u);
    }
}

TEST(Plist, ModestNestingAndSharingStillRead) {
    // Together with the rejected cases above, this brackets the limits: 100 levels must be
    // accepted, 100000 binary and 300000 XML levels refused. A changed limit has to stay between
    // them, and the same holds for sharing between 11 and 40 doubled levels.
    EXPECT_EQ(arrayDepth(readPlistData(nestedXmlArrays(100))), 100);
    EXPECT_EQ(arrayDepth(readPlistData(chainOfArrays(100, 1))), 100);
    // 2^10 leaves through shared objects is fine.
    const Value shared = readPlistData(chainOfArrays(11, 2));
    ASSERT_EQ(shared.type(), Value::Type::Vector);
    EXPECT_EQ(shared.asValueVector().size(), 2u);
    EXPECT_EQ(arrayDepth(shared), 11);
}

TEST(Plist, DamagedBytesNeverCrashAndNullAlwaysLogs) {
    const std::string xml = toPlistXml(nestedTree());
    // The last </dict> closes the root, so a prefix ending before it leaves the root open and must
    // be refused.
    const size_t rootClose = xml.rfind("</dict>");
    for (size_t n = 0; n < xml.size(); ++n) {
        LogCapture log;
        const Value v = readPlistData(std::string_view(xml).substr(0, n), "prefix");
        if (n < rootClose) {
            EXPECT_TRUE(v.isNull()) << "xml prefix of " << n << " bytes";
        }
        // From rootClose on, a prefix may be read or refused; only the pairing of null with one
        // log line is fixed.
        if (v.isNull()) {
            EXPECT_EQ(log.count("prefix"), 1u);
        }
    }
    // Binary lists are located from the trailer at their end, so every shortened copy must fail,
    // even one lacking a single byte.
    for (size_t n = 0; n < kBinaryFixture.size(); ++n) {
        LogCapture log;
        EXPECT_TRUE(readPlistData(std::string_view(kBinaryFixture).substr(0, n), "prefix").isNull()) << n;
        EXPECT_EQ(log.count("prefix"), 1u);
    }
    // Replaces one byte at a time, 197 * 5 = 985 inputs. Some stay readable, for instance where
    // the byte already had that value, so null is not demanded. Getting through the loop is itself
    // the check against crashes.
    for (size_t i = 0; i < kBinaryFixture.size(); ++i) {
        for (unsigned char b : {0x00, 0xFF, 0x0F, 0xAF, 0xDF}) {
            std::string mutant = kBinaryFixture;
            mutant[i] = static_cast<char>(b);
            LogCapture log;
            if (readPlistData(mutant, "mutant").isNull()) {
                EXPECT_EQ(log.count("mutant"), 1u) << i;
            }
        }
    }
}

TEST(Plist, FilesThatCannotBeReadOrWrittenAreLogged) {
    TempDir dir;
    LogCapture log;
    EXPECT_TRUE(readPlistFile(dir / "absent.plist").isNull());
    EXPECT_EQ(log.count("absent.plist"), 1u);
    // The writer does not create missing folders; it returns false and logs the file name. Both
    // halves share one log, which works because the counts look for different names.
    EXPECT_FALSE(writePlistFile(dir / "no-such-folder" / "out.plist", Value(ValueMap{{"a", 1}})));
    EXPECT_EQ(log.count("out.plist"), 1u);
}

TEST(Plist, PointSizeAndRectStrings) {
    const struct {
        const char* text;
        std::optional<Vec2> point;
    } points[] = {
        {"{1, 2}", Vec2{1, 2}},
        {"{0,0}", Vec2{0, 0}},
        {"{ -3.5 ,4.25 }", Vec2{-3.5f, 4.25f}},
        {"  {10, 20}  ", Vec2{10, 20}},
        {"{+1, .5}", Vec2{1, 0.5f}},
        {"{1e2, -2.5E-1}", Vec2{100, -0.25f}},
        {"", std::nullopt},
        {"{}", std::nullopt},
        {"{1}", std::nullopt},
        {"{1,}", std::nullopt},
        {"{1, 2", std::nullopt},
        {"1, 2}", std::nullopt},
        {"{1 2}", std::nullopt},
        {"{1,, 2}", std::nullopt},
        {"{1, 2, 3}", std::nullopt},
        {"{a, b}", std::nullopt},
        {"{--1, 2}", std::nullopt},
        {"{1, 2}x", std::nullopt},
        {"{nan, 1}", std::nullopt},
        {"{1, inf}", std::nullopt},
        {"{{1, 2}, {3, 4}}", std::nullopt},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsePoint(c.text), c.point);
        // The fallback form hides failure behind a default Vec2, so code that must notice bad text
        // needs parsePoint.
        EXPECT_EQ(pointFromString(c.text), c.point.value_or(Vec2{}));
        const auto size = parseSize(c.text);
        // Sizes accept and refuse the same texts as points; negative numbers are not refused, so
        // "{ -3.5 ,4.25 }" is a valid size as well.
        EXPECT_EQ(size.has_value(), c.point.has_value());
        // Keeps a disagreement between the two parsers, already reported above, from dereferencing
        // an empty optional.
        if (size && c.point) {
            // The extra parentheses are needed: braces do not shield a comma from the macro, which
            // would see three arguments.
            EXPECT_EQ(*size, (Size{c.point->x, c.point->y}));
        }
    }

    const struct {
        const char* text;
        std::optional<Rect> rect;
    } rects[] = {
        {"{{1, 2}, {3, 4}}", Rect{1, 2, 3, 4}},
        {"{{0,0},{176,112}}", Rect{0, 0, 176, 112}},
        {" { { -1.5 , 2 } , { 30 , 40.5 } } ", Rect{-1.5f, 2, 30, 40.5f}},
        {"{1, 2, 3, 4}", std::nullopt},
        {"{{1, 2}, {3, 4}", std::nullopt},
        {"{{1, 2} {3, 4}}", std::nullopt},
        {"{{1, 2}, {3}}", std::nullopt},
        {"{{1, 2}, {3, 4}, {5, 6}}", std::nullopt},
        {"{{1, 2}, {3, 4}}junk", std::nullopt},
        {"{1, 2}", std::nullopt},
        {"", std::nullopt},
    };
    // A rectangle needs both inner pairs, the comma between them and nothing after the outer
    // brace; four flat numbers are refused.
    for (const auto& c : rects) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRect(c.text), c.rect);
        EXPECT_EQ(rectFromString(c.text), c.rect.value_or(Rect{}));
    }
}
