// SPDX-License-Identifier: MIT
// cin and cout held to the standard streams in the "C" locale, which the game was written
// against: the same answers and the same failures for the same typed text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "support/console_fixture.h"

namespace {

// One extraction, as its outcome reads in either stream.
struct Outcome {
  bool failed;
  // Compared even when the extraction failed, since a failure can still store something: 32768
  // into 16 bits fails and leaves 32767.
  int value;
  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& o, std::ostream* os) {
    *os << (o.failed ? "failed, " : "") << o.value;
  }
};

// `ops`: 'c' extracts a char, 'n' a 16-bit number, one after another from the same stream.
template <typename Stream>
std::vector<Outcome> extract(Stream& in, const std::string& ops) {
  std::vector<Outcome> out;
  // The loop does not stop at a failure, so the operations after it check that the stream stays
  // failed and leaves its targets alone.
  for (const char op : ops) {
    if (op == 'c') {
      // A marker that shows through if nothing was stored; 77 does the same for numbers.
      char ch = '?';
      in >> ch;
      // Through unsigned char, so that the byte 0x82 is recorded as 130 whether or not char is
      // signed.
      out.push_back({in.fail(), static_cast<unsigned char>(ch)});
    } else {
      std::int16_t n = 77;
      in >> n;
      out.push_back({in.fail(), n});
    }
  }
  return out;
}

std::vector<Outcome> standard_extracts(const std::string& typed, const std::string& ops) {
  std::istringstream in(typed);
  // Keeps the reference independent of the global locale, which could change what counts as a
  // blank or how digits are grouped.
  in.imbue(std::locale::classic());
  return extract(in, ops);
}

// Spells out the expected outcomes for a failed check; 32767 followed by a failed 32768 reads
// "32767; fail 32767; ".
std::string describe(const std::vector<Outcome>& outcomes) {
  std::string s;
  for (const auto& o : outcomes) s += (o.failed ? "fail " : "") + std::to_string(o.value) + "; ";
  return s;
}

}  // namespace

class LineStreamTest : public ConsoleTest {
 protected:
  std::vector<Outcome> console_extracts(const std::string& typed, const std::string& ops) {
    // The comparison needs con::cin to begin each case with no failure and no text left from the
    // one before, just as the reference starts from a new istringstream.
    consola_nueva().type(typed);
    return extract(con::cin, ops);
  }
};

// Runs the same operations over the same text in both streams: first chosen edge cases, then 2000
// random ones.
TEST_F(LineStreamTest, ExtractionAgreesWithTheStandardStream) {
  struct Case { const char* typed; const char* ops; } cases[] = {
      {"-32768\n", "nc"}, {"-32769\n", "nc"}, {"32767 32768\n", "nn"},
      {"99999999999999999999999\n", "n"}, {"-99999999999999999999\n", "n"},
      {"- 3\n", "nc"}, {"+-3\n", "n"}, {"-\n5\n", "nn"}, {"007x\n", "nc"},
      {"\t 12\t\n", "nc"}, {"1 2 3", "nnnn"}, {"-", "n"}, {"a1\n", "cnc"},
      {"\x82" "5\n", "cn"}, {"0\n", "nnc"}, {"", "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)) + " " + c.ops);
    const auto want = standard_extracts(c.typed, c.ops);
    EXPECT_EQ(console_extracts(c.typed, c.ops), want) << describe(want);
  }
  // And typed text made of the characters that matter, in runs.
  std::mt19937 random(24);
  const std::string pieces[] = {" ", "\t", "\n", "-", "+", "0", "7", "32767", "32768",
                                "1234567890123", "x", "\x82"};
  for (int n = 0; n < 2000; ++n) {
    std::string typed, ops;
    // Counting down to 0 gives one to eight pieces, and one to four operations below, so neither
    // string is empty. The fixed seed repeats the same cases on every run.
    for (int k = random() % 8; k >= 0; --k) typed += pieces[random() % std::size(pieces)];
    for (int k = random() % 4; k >= 0; --k) ops += "cn"[random() % 2];
    SCOPED_TRACE(testing::PrintToString(typed) + " " + ops);
    const auto want = standard_extracts(typed, ops);
    // Stops at the first disagreement, where the table above reports every row that differs.
    ASSERT_EQ(console_extracts(typed, ops), want) << describe(want);
  }
}

// The failed number leaves x unread. clear() removes only the failure and not the text, so x and
// then 5 come from the same line.
TEST_F(LineStreamTest, ClearedStreamGoesOnWithTheRestOfItsLine) {
  device.type("x5\n");
  std::int16_t n = 0;
  con::cin >> n;
  ASSERT_TRUE(con::cin.fail());
  con::cin.clear();
  char ch = 0;
  con::cin >> ch >> n;
  EXPECT_FALSE(con::cin.fail());
  EXPECT_EQ(ch, 'x');
  EXPECT_EQ(n, 5);
}

TEST_F(LineStreamTest, NumbersGoOutInDecimal) {
  // The smallest 64-bit value has no positive counterpart, so code that negates before printing
  // the digits would overflow on it.
  struct Case { std::int64_t n; } cases[] = {{0}, {7}, {-7}, {32767}, {-32768}, {1000000007},
      {std::numeric_limits<std::int64_t>::max()}, {std::numeric_limits<std::int64_t>::min()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    con::gotoxy(1, 3);
    con::cout << c.n << '|';
    const std::string want = std::to_string(c.n) + "|";
    // The bar after the number shows that the digits end where they should, and only as many
    // columns as expected are read.
    EXPECT_EQ(testing_support::row_text(screen(), 3, 1, static_cast<int>(want.size())), want);
    EXPECT_EQ(con::format("%d|", {c.n}), want);
  }
}
