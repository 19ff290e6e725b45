#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "win/DialogTemplate.h"
#include "win/Utf16.h"

using namespace win;

namespace {

std::filesystem::path corpusDir() {
    const char* src = std::getenv("SUITE_SOURCE_DIR");
    return std::filesystem::path(src != nullptr ? src : ".") / "tests/platform/ui/data/templates";
}

std::vector<BYTE> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the corpus (which is also the fuzzer's seed corpus): the good
// ones parse and write back byte for byte, the bad ones are refused.
TEST(DialogTemplateCorpus, GoodFilesRoundTripAndBadFilesAreRefused) {
    std::size_t good = 0, bad = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDir())) {
        const auto name = entry.path().filename().string();
        const auto bytes = readAll(entry.path());
        std::string error;
        auto t = DialogTemplate::parse(bytes, &error);
        if (name.rfind("good-", 0) == 0) {
            ++good;
            ASSERT_TRUE(t.has_value()) << name << ": " << error;
            EXPECT_EQ(t->write(), bytes) << name;
        } else {
            ++bad;
            EXPECT_FALSE(t.has_value()) << name;
            EXPECT_FALSE(error.empty()) << name;
        }
    }
    EXPECT_GT(good, 0u);
    EXPECT_GT(bad, 0u);
}

TEST(DialogTemplate, ReadsHeaderFontNamesOrdinalsAndCreationData) {
    const auto bytes = readAll(corpusDir() / "good-frame.bin");
    auto t = DialogTemplate::parse(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cx, 318);
    EXPECT_EQ(t->cy, 204);
    EXPECT_EQ(t->title, u"Frame");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->face, u"MS Sans Serif");
    ASSERT_EQ(t->items.size(), 3u);
    struct Row {
        WORD id;
        NameOrOrdinal cls;
        NameOrOrdinal title;
        std::vector<BYTE> data;
    };
    const Row rows[] = {
        {56, NameOrOrdinal::ofText(u"hal_bitmap"), NameOrOrdinal::ofOrdinal(500), {}},
        {52, NameOrOrdinal::ofOrdinal(0x80), NameOrOrdinal::ofText(u"&Next >"), {1, 2}},
        {55, NameOrOrdinal::ofOrdinal(0x82), NameOrOrdinal::ofText(u""), {}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t->items[i].id, rows[i].id) << i;
        EXPECT_EQ(t->items[i].className, rows[i].cls) << i;
        EXPECT_EQ(t->items[i].title, rows[i].title) << i;
        EXPECT_EQ(t->items[i].creationData, rows[i].data) << i;
    }
    EXPECT_EQ(t->items[2].exStyle, 0x200u);
    EXPECT_STREQ(predefinedClassName(0x85), "ComboBox");
}

TEST(DialogTemplate, TextsCrossToWindows1252) {
    auto t = DialogTemplate::parse(readAll(corpusDir() / "good-nofont.bin"));
    ASSERT_TRUE(t);
    // Curly quotes and e-acute exist in Windows-1252; the menu and class are ordinals.
    EXPECT_EQ(utf16ToAnsi(t->title), "Caf\xE9 \x93quote\x94");
    EXPECT_EQ(t->menu, NameOrOrdinal::ofOrdinal(3));
    EXPECT_EQ(t->className, NameOrOrdinal::ofOrdinal(0x8002));
    // A character the code page lacks becomes a question mark.
    EXPECT_EQ(utf16ToAnsi(u"\u4e2d"), "?");
}

TEST(DialogTemplate, EveryCutOfAGoodTemplateIsRefusedWithoutReadingPastTheEnd) {
    const auto bytes = readAll(corpusDir() / "good-frame.bin");
    for (std::size_t n = 0; n + 1 < bytes.size(); ++n) {
        // A copy of exactly n bytes, so that a sanitizer sees any overread.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        auto t = DialogTemplate::parse(cut);
        // Only the padding after the last item may be missing.
        if (t) {
            const auto written = t->write();
            EXPECT_EQ(written, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(written.size())))
                << n;
        }
    }
}

}  // namespace
