// Sounds are playable PCM files, the music is an MP3 loop of 30 to 60 seconds, and the bitmap
// fonts are BMFont text files whose glyphs lie on their page.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

// Reads four bytes, lowest first: 44 AC 00 00 gives 0x44 + 0xAC00 = 44100. Nothing checks the
// range, so the caller must know that at + 3 lies inside the buffer. The top byte is cast before
// its shift because a promoted int would reach the sign bit for values from 0x80.
std::uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(Sounds, EveryEffectIsMonoSixteenBitPcm) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assetDir())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".wav") continue;
        ++count;
        const auto b = readBytes(entry.path());
        // The checks below read fixed offsets up to byte 43, so a shorter file has to end the test
        // here.
        ASSERT_GE(b.size(), 44u) << name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << name;
        EXPECT_EQ(le16(b, 20), 1) << name << " is not PCM";
        EXPECT_EQ(le16(b, 22), 1) << name << " is not mono";
        const std::uint32_t rate = le32(b, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << name;
        EXPECT_EQ(le16(b, 34), 16) << name;
        const std::uint32_t bytes = le32(b, 40);
        // This holds only for a bare 44-byte header followed by the samples; an extra chunk before
        // or after the data breaks the equality.
        EXPECT_EQ(bytes + 44, b.size()) << name;
        // A mono 16-bit sample takes two bytes, so 22050 bytes at 22050 Hz last half a second.
        const double seconds = bytes / 2.0 / rate;
        EXPECT_GT(seconds, 0.02) << name;
        EXPECT_LT(seconds, 3.0) << name << " is too long for an effect";
        // not silent
        int peak = 0;
        // The cast to int16_t brings back the sign: 0xFF38 becomes -200 and counts as 200. An odd
        // last byte is left unread.
        for (size_t i = 44; i + 1 < b.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(le16(b, i))));
        EXPECT_GT(peak, 2000) << name << " is (nearly) silent";
    }
    // With no .wav files found the loop would check nothing and pass, so the count guards against
    // an empty folder too.
    EXPECT_GE(count, 52) << "fewer sound effects than the game names";
}

TEST(Sounds, MusicIsAnMp3LoopOfHalfAMinute) {
    const auto b = readBytes(assetDir() / "GamePlay_Background_BGM.mp3");
    ASSERT_GT(b.size(), 10000u);
    // walk the MPEG-1 Layer III frames and add up their samples
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    // The zeros in both tables mark indexes without a usable value. The assertions in the loop
    // turn them into failures before the rate is used as a divisor.
    static const int kRates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    long frames = 0;
    int rate = 0;
    while (at + 4 <= b.size()) {
        // The mask drops the lowest bit, so 0xFA and 0xFB both pass. Anything else, such as a tag
        // block, stops the walk early and the comparison with the file size then fails.
        if (b[at] != 0xFF || (b[at + 1] & 0xFE) != 0xFA) break;  // sync, MPEG-1, Layer III
        const int bitrate = kBitrates[b[at + 2] >> 4] * 1000;
        rate = kRates[(b[at + 2] >> 2) & 3];
        const int padding = (b[at + 2] >> 1) & 1;
        ASSERT_GT(bitrate, 0);
        ASSERT_GT(rate, 0);
        // A frame holds 1152 samples, and 1152 / 8 gives the 144. At 128 kbit/s and 44100 Hz that
        // is 417 bytes after truncation, or 418 with padding.
        at += static_cast<size_t>(144 * bitrate / rate + padding);
        ++frames;
    }
    EXPECT_EQ(at, b.size()) << "the file is not a clean run of MP3 frames";
    // The last frame's rate stands for the whole file. At 44100 Hz, 1149 frames make just over 30
    // seconds.
    const double seconds = frames * 1152.0 / rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.5);
}

struct Fnt {
    std::map<int, std::map<std::string, int>> chars;
    std::string page;
    int scaleW = 0, scaleH = 0;
};

// Splits each line into a tag and key=value words and keeps three kinds of line. A file that
// cannot be opened gives an empty Fnt, which the caller notices by its empty page. A missing
// number reaches std::stoi as an empty string and throws.
Fnt parseFnt(const std::filesystem::path& p) {
    Fnt f;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        std::map<std::string, std::string> kv;
        for (std::string w; words >> w;) {
            const size_t eq = w.find('=');
            if (eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
        }
        if (tag == "common") {
            f.scaleW = std::stoi(kv["scaleW"]);
            f.scaleH = std::stoi(kv["scaleH"]);
        } else if (tag == "page") {
            f.page = kv["file"];
            if (f.page.size() >= 2 && f.page.front() == '"') f.page = f.page.substr(1, f.page.size() - 2);
        } else if (tag == "char") {
            auto& c = f.chars[std::stoi(kv["id"])];
            for (const char* k : {"x", "y", "width", "height", "xadvance"}) c[k] = std::stoi(kv[k]);
        }
    }
    return f;
}

TEST(Fonts, BitmapFontsHaveTheirGlyphsOnTheirPage) {
    for (const char* name : {"Kestrel_Dot_Font.fnt", "NumberFont.fnt"}) {
        const Fnt f = parseFnt(assetDir() / name);
        ASSERT_FALSE(f.page.empty()) << name;
        const Image page = loadImage(assetDir() / f.page);
        ASSERT_TRUE(page.ok()) << name << " page " << f.page;
        EXPECT_EQ(page.w, f.scaleW);
        EXPECT_EQ(page.h, f.scaleH);
        for (char digit = '0'; digit <= '9'; ++digit)
            EXPECT_TRUE(f.chars.count(digit)) << name << " lacks " << digit;
        for (const auto& [id, c] : f.chars) {
            // The sum is one past the glyph's last column, so equality is allowed: x 120 and width
            // 8 just fit a page 128 wide.
            EXPECT_LE(c.at("x") + c.at("width"), page.w) << name << " char " << id;
            EXPECT_LE(c.at("y") + c.at("height"), page.h) << name << " char " << id;
            EXPECT_GT(c.at("xadvance"), 0) << name << " char " << id;
        }
    }
    // coin texts are a backslash and a number: the backslash draws a coin, gold, not a slash
    const Fnt k = parseFnt(assetDir() / "Kestrel_Dot_Font.fnt");
    ASSERT_TRUE(k.chars.count('\\'));
    const Image page = loadImage(assetDir() / k.page);
    const auto& coin = k.chars.at('\\');
    int gold = 0;
    for (int y = coin.at("y"); y < coin.at("y") + coin.at("height"); ++y)
        for (int x = coin.at("x"); x < coin.at("x") + coin.at("width"); ++x) {
            const std::uint32_t p = page.px[static_cast<size_t>(y) * page.w + x];
            const int r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
            // Red is the lowest byte and alpha the highest. An opaque (255, 200, 40) counts as
            // gold, while white fails on its blue.
            if ((p >> 24) && r > 200 && g > 120 && b < 120) ++gold;
        }
    EXPECT_GT(gold, 100);
    for (const char* text : {"SELECT", "UNLOCK", "+"})
        for (const char* ch = text; *ch; ++ch)
            EXPECT_TRUE(k.chars.count(*ch)) << "Kestrel_Dot_Font lacks " << *ch;
}

}  // namespace
}  // namespace assettest
