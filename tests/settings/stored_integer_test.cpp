// The rules every store keeps, whatever holds its values: a stored text read as a number, and a
// best score kept against what is held.
#include "settings/stored_integer.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* text;
    std::optional<int> value;
};

TEST(ReadStoredInteger, IsAStrictDecimalIntegerWithTheBlanksAroundItLeftOut) {
    const TextCase cases[] = {
        {"0", 0},
        {"-1", -1},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"5 ", 5},
        {" 5", 5},
        {"\t5\t", 5},
        {" \t-12 \t", -12},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {"1 2", std::nullopt},
        {"- 5", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {"12x", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"5\n", std::nullopt}, // only blanks: the desktop's file cannot hold a bare line end there
        {"5\v", std::nullopt},
        {"\xc2\xa0"
         "5",
         std::nullopt},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(kb::ReadStoredInteger(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(kb::ReadStoredInteger(std::string("12\0", 3)), std::nullopt);
}

struct HigherCase {
    std::optional<const char*> stored;
    int value;
    int held;
    bool written;
};

TEST(KeepTheHigher, StoresOnlyWhatBeatsTheHeldNumberAndGivesWhatIsHeldAfterwards) {
    const HigherCase cases[] = {
        {std::nullopt, 5, 5, true}, {"300", 200, 300, false}, {"300", 300, 300, false},
        {"300", 301, 301, true},    {"12x", 0, 0, true},      {"-5", 0, 0, true},
        {" 300 ", 299, 300, false}, {"", -7, -7, true},
    };
    for (const HigherCase& c : cases) {
        std::vector<int> stores;
        const int held = kb::WriteIfHigher(c.stored, c.value, [&](int v) {
            stores.push_back(v);
            return true;
        });
        EXPECT_EQ(held, c.held) << c.stored.value_or("(none)") << " against " << c.value;
        EXPECT_EQ(stores, c.written ? std::vector<int>{c.value} : std::vector<int>{});
    }
}

// A store that cannot take the value leaves the game with its own score.
TEST(KeepTheHigher, AStoreThatFailsGivesTheValue) {
    EXPECT_EQ(kb::WriteIfHigher("3", 9, [](int) { return false; }), 9);
}

} // namespace
