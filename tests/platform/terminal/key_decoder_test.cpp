// SPDX-License-Identifier: MIT
// Bytes from the terminal to key presses: sequences, UTF-8, the wait for the rest of a
// sequence (on a clock the test sets), and input in awkward pieces.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace con::term {
namespace {

// Keys as text, so that a failure shows what came: "a", "<0x08>", "<special>".
std::string show(const std::vector<Key>& keys) {
  // Kind is tested before ch, so ch is read just for keys that are neither special nor the end.
  // All special keys give the same text: the tests prove that a sequence makes one special key,
  // not which one.
  std::string s;
  for (const Key& k : keys) {
    if (k.kind == Key::Kind::Special) {
      s += "<special>";
    } else if (k.kind == Key::Kind::End) {
      s += "<end>";
    } else if (k.ch >= 0x20 && k.ch < 0x7F) {
      s += static_cast<char>(k.ch);
    } else {
      // Two hex digits need 7 bytes with the terminating zero: "<0x1B>" is six characters.
      // snprintf would cut a longer value short instead of writing past the buffer.
      char hex[8];
      std::snprintf(hex, sizeof hex, "<0x%02X>", k.ch);
      s += hex;
    }
  }
  return s;
}

// Feeds each piece at 1 ms intervals, then lets every wait for held-back bytes run out.
std::string decode(const std::vector<std::string>& pieces, bool utf8 = true) {
  // A new decoder for each call, so bytes held back or a carriage return from one case cannot
  // change the next.
  KeyDecoder decoder(utf8);
  std::vector<Key> keys;
  std::int64_t now = 0;
  for (const std::string& piece : pieces) {
    for (const Key& k : decoder.feed(piece, now)) keys.push_back(k);
    ++now;
  }
  // By now the clock is 1 ms past the last piece: a single piece is fed at 0 and the tick comes at
  // 1 + kReplyWaitMs. Without this tick a trailing Esc would stay held back and be missing from
  // the result.
  for (const Key& k : decoder.tick(now + KeyDecoder::kReplyWaitMs)) keys.push_back(k);
  return show(keys);
}

// Besides the plain mappings, the table fixes what happens to a sequence that turns out not to be
// one. In "\x1b[1\x01z" the control byte cannot belong to it, so the bytes held so far come back
// as the keys Esc, "[" and "1", followed by 0x01 and "z".
TEST(KeyDecoderTest, KeysFromTheirBytes) {
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    const char* keys;
  } cases[] = {
      {"letters and digits", {"ab1 2"}, "ab1 2"},
      {"Enter as CR", {"1\r"}, "1<0x0D>"},
      {"Enter as LF", {"1\n"}, "1<0x0D>"},
      {"CR LF is one Enter", {"1\r\n2"}, "1<0x0D>2"},
      {"CR and LF in reads 1 ms apart is one Enter", {"1\r", "\n2"}, "1<0x0D>2"},
      {"two LFs are two Enters", {"\n\n"}, "<0x0D><0x0D>"},
      {"DEL is Backspace", {"a\x7f"}, "a<0x08>"},
      {"Ctrl-H is Backspace", {"a\x08"}, "a<0x08>"},
      {"Ctrl-D passes as itself", {"\x04"}, "<0x04>"},
      {"Tab passes as itself", {"\t"}, "<0x09>"},
      {"arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, "<special><special><special><special>"},
      {"arrows in application mode", {"\x1bOA\x1bOD"}, "<special><special>"},
      {"Home End PgUp PgDn", {"\x1b[H\x1b[F\x1b[5~\x1b[6~"}, "<special><special><special><special>"},
      {"VT220 Home and End", {"\x1b[1~\x1b[4~"}, "<special><special>"},
      {"Insert and Delete", {"\x1b[2~\x1b[3~"}, "<special><special>"},
      {"F1 and F12", {"\x1bOP\x1b[24~"}, "<special><special>"},
      {"F1 of the Linux console", {"\x1b[[A"}, "<special>"},
      {"Ctrl-Right, not in the table", {"\x1b[1;5C"}, "<special>"},
      {"Shift-F5, not in the table", {"\x1b[15;2~x"}, "<special>x"},
      {"keypad Enter", {"\x1bOM"}, "<0x0D>"},
      {"keypad digits in application mode", {"\x1bOq\x1bOr\x1bOs\x1bOp\x1bOy"}, "12309"},
      {"keypad signs in application mode", {"\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX"},
       "*+,-./="},
      {"keypad 1 then Enter split across reads", {"\x1bO", "q\x1b", "OM"}, "1<0x0D>"},
      {"Alt-x is Esc then x", {"\x1bx"}, "<0x1B>x"},
      {"Esc Esc", {"\x1b\x1b"}, "<0x1B><0x1B>"},
      {"Esc then an arrow", {"\x1b\x1b[A"}, "<0x1B><special>"},
      {"a key between letters", {"a\x1b[Cb"}, "a<special>b"},
      {"a sequence cut by a control byte", {"\x1b[1\x01z"}, "<0x1B>[1<0x01>z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode(c.pieces), c.keys);
  }
}

// The decoder has to keep its partial state from one feed to the next. Byte by byte, "\x1b[24~"
// begins at 0 ms and ends at 4 ms, and must still give one key and not five. The same goes for
// characters: e2 82 a7 is U+20A7, which is 0x9E in code page 437.
TEST(KeyDecoderTest, SequencesSplitAcrossReads) {
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    const char* keys;
  } cases[] = {
      {"after the Esc", {"\x1b", "[A"}, "<special>"},
      {"after the bracket", {"\x1b[", "B"}, "<special>"},
      {"byte by byte", {"\x1b", "[", "2", "4", "~"}, "<special>"},
      {"a modified key byte by byte", {"\x1b", "[", "1", ";", "5", "D"}, "<special>"},
      {"a Linux console key", {"\x1b[", "[", "E"}, "<special>"},
      {"UTF-8 after its lead byte", {"\xc3", "\xb1"}, "<0xA4>"},
      {"three-byte UTF-8 byte by byte", {"\xe2", "\x82", "\xa7"}, "<0x9E>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode(c.pieces), c.keys);
  }
}

// Two steps are checked together: bytes to code point, then code point to code page. For c3 b1 the
// payload bits give 0x03 << 6 | 0x31 = U+00F1, which is 0xA4 in code page 437. A character with no
// place there gives no key at all, not a substitute.
TEST(KeyDecoderTest, Utf8BecomesCodePage437OrNothing) {
  const struct {
    const char* what;
    std::string bytes;
    const char* keys;
  } cases[] = {
      {"n with tilde", "\xc3\xb1", "<0xA4>"},
      {"capital N with tilde", "\xc3\x91", "<0xA5>"},
      {"inverted question mark", "\xc2\xbf", "<0xA8>"},
      {"e acute among letters", "a\xc3\xa9z", "a<0x82>z"},
      {"pound sign", "\xc2\xa3", "<0x9C>"},
      {"not in the code page: A acute", "\xc3\x81x", "x"},
      {"not in the code page: euro sign", "\xe2\x82\xac", ""},
      {"not in the code page: an emoji", "\xf0\x9f\x98\x80y", "y"},
      {"a C1 control", "\xc2\x85", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode({c.bytes}), c.keys);
  }
}

// A byte that cannot continue a character must be looked at again as the start of something new:
// in c3 c3 b1 the first c3 is dropped and the second begins the n with tilde. Well-formed bit
// patterns with forbidden values go too: c0 af would be a second "/", ed a0 80 is U+D800 and f4 90
// 80 80 is U+110000.
TEST(KeyDecoderTest, BrokenUtf8IsDroppedAndWhatFollowsKept) {
  const struct {
    const char* what;
    std::string bytes;
    const char* keys;
  } cases[] = {
      {"a lone continuation byte", "a\x80z", "az"},
      {"a lead byte before ASCII", "\xc3z", "z"},
      {"a lead byte before another character", "\xc3\xc3\xb1", "<0xA4>"},
      {"a three-byte start cut short", "\xe2\x82z", "z"},
      {"an overlong slash", "\xc0\xaf/", "/"},
      {"an overlong three-byte form", "\xe0\x80\xafk", "k"},
      {"a surrogate", "\xed\xa0\x80k", "k"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80k", "k"},
      {"bytes never used in UTF-8", "\xfe\xff" "k", "k"},
      {"a lead byte at the very end", "k\xc3", "k"},
      {"a lead byte before an Esc sequence", "\xc3\x1b[A", "<special>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode({c.bytes}), c.keys);
  }
}

TEST(KeyDecoderTest, Latin1TerminalsSendOneBytePerCharacter) {
  // Here the byte is itself the code point, so 0xF1 maps straight to 0xA4. The literal is split
  // because a hex escape takes every hex digit after it, and "a" would be read as part of \xbf.
  EXPECT_EQ(decode({"\xf1\xd1\xbf" "a"}, false), "<0xA4><0xA5><0xA8>a");
  EXPECT_EQ(decode({"\x85\xc1"}, false), "");  // a C1 control; A acute is not in the code page
}

TEST(KeyDecoderTest, ALoneEscIsEscOnceTheShortWaitIsOver) {
  KeyDecoder decoder;
  EXPECT_EQ(show(decoder.feed("\x1b", 1000)), "");
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), 1000 + KeyDecoder::kSequenceWaitMs);
  // The limit is exact: 1 ms before the deadline the Esc is still held, and at the deadline itself
  // it is released.
  EXPECT_EQ(show(decoder.tick(1000 + KeyDecoder::kSequenceWaitMs - 1)), "");
  EXPECT_EQ(show(decoder.tick(1000 + KeyDecoder::kSequenceWaitMs)), "<0x1B>");
  EXPECT_FALSE(decoder.deadline().has_value());
  // What comes later is a key of its own, not the rest of a sequence.
  EXPECT_EQ(show(decoder.feed("[A", 1100)), "[A");
}

// For an Esc or a UTF-8 character the wait runs from its first byte. The byte at 6 ms must not
// move the deadline, or a slow trickle could hold input back for longer than kSequenceWaitMs.
TEST(KeyDecoderTest, TheWaitCountsFromTheStartOfTheHeldBackBytes) {
  KeyDecoder decoder;
  EXPECT_EQ(show(decoder.feed("\xe2", 0)), "");
  EXPECT_EQ(show(decoder.feed("\x82", 6)), "");  // more of the same character: no new wait
  EXPECT_EQ(show(decoder.tick(KeyDecoder::kSequenceWaitMs)), "");  // broken: dropped
  // This is the check that tells the two behaviours apart: the tick shows no key whether the bytes
  // were dropped or are still held, but held bytes would leave a deadline.
  EXPECT_FALSE(decoder.deadline().has_value());
  // Keys decoded ahead of an incomplete sequence do not shorten its wait.
  EXPECT_EQ(show(decoder.feed("x", 100)), "x");
  EXPECT_EQ(show(decoder.feed("y\x1b", 105)), "y");
  // Counted from the "x" at 100 the wait would be over by now; the Esc arrived at 105.
  EXPECT_EQ(show(decoder.tick(105 + KeyDecoder::kSequenceWaitMs - 1)), "");
  EXPECT_EQ(show(decoder.tick(105 + KeyDecoder::kSequenceWaitMs)), "<0x1B>");
}

TEST(KeyDecoderTest, AnEscAheadOfTheRestOverASlowLinkStillBeginsItsSequence) {
  // Over SSH the Esc may come tens of milliseconds ahead of the rest: a paste of "1" and
  // Enter at a menu, a cursor position report, an arrow key.
  const struct {
    const char* what;
    std::int64_t gap_ms;
    std::string rest;
    std::string keys;
  } cases[] = {
      {"a paste 20 ms behind", 20, "[200~1\x1b[201~\r", "1<0x0D>"},
      {"a paste 60 ms behind", 60, "[200~1\x1b[201~\r", "1<0x0D>"},
      {"a cursor position report", 90, "[1;2R", ""},
      {"an arrow", 99, "[A", "<special>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDecoder decoder;
    EXPECT_EQ(show(decoder.feed("\x1b", 1000)), "");
    // The tick just before the rest arrives shows that the Esc was not given out in the gap. The
    // longest gap is 99 ms, so kSequenceWaitMs has to be greater than 99 for this to hold.
    EXPECT_EQ(show(decoder.tick(1000 + c.gap_ms)), "");
    EXPECT_EQ(show(decoder.feed(c.rest, 1000 + c.gap_ms)), c.keys);
  }
}

// What terminals send of their own accord or in answer to a query, each with a name.
const struct {
  const char* what;
  // Two tests run over this table, one of them cutting each entry at every position, so an entry
  // must be complete and give no key. It is built from a literal and would end at a zero byte.
  std::string bytes;
} kAnswers[] = {
    {"device attributes of xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
    {"secondary device attributes", "\x1b[>41;390;0c"},
    {"tertiary device attributes", "\x1bP!|00000000\x1b\\"},
    {"a cursor position", "\x1b[12;40R"},
    {"a cursor position with the bytes of xterm's Shift-F3", "\x1b[1;2R"},
    {"an extended cursor position", "\x1b[?12;40;1R"},
    {"a private mode report", "\x1b[?2026;2$y"},
    {"an ANSI mode report", "\x1b[4;2$y"},
    {"device status", "\x1b[0n"},
    {"the window size", "\x1b[8;50;80t"},
    {"terminal parameters", "\x1b[2;1;1;112;112;1;0x"},
    {"keyboard flags", "\x1b[?1u"},
    {"an OSC colour ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07"},
    {"an OSC colour ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
    {"an OSC title with UTF-8 in it", "\x1b]l\xc3\xb1\xe2\x95\x9c\x1b\\"},
    {"the version as DCS", "\x1bP>|XTerm(390)\x1b\\"},
    {"a setting as DCS", "\x1bP1$r0m\x1b\\"},
    {"an APC string", "\x1b_Gi=1;OK\x1b\\"},
    {"focus in", "\x1b[I"},
    {"focus out", "\x1b[O"},
    {"an X10 mouse click", "\x1b[M !!"},
    {"an X10 mouse click far right", "\x1b[M#\xff\xc8"},
    {"an SGR mouse press", "\x1b[<0;10;5M"},
    {"an SGR mouse release", "\x1b[<0;10;5m"},
    {"an rxvt mouse click", "\x1b[32;10;5M"},
    {"the mark before pasted text", "\x1b[200~"},
    {"the mark after pasted text", "\x1b[201~"},
    {"two answers back to back", "\x1b[?64;1;2c\x1b[12;40R"},
};

TEST(KeyDecoderTest, TheTerminalsAnswersAreNoKeys) {
  for (const auto& a : kAnswers) {
    SCOPED_TRACE(a.what);
    // The letters on both sides show that the answer takes neither neighbour with it. This matters
    // for the X10 mouse click, whose three bytes after "\x1b[M" are raw values that could pass for
    // text or broken UTF-8.
    EXPECT_EQ(decode({"a" + a.bytes + "b"}), "ab");
    EXPECT_EQ(decode({a.bytes}), "");
  }
}

TEST(KeyDecoderTest, TheTerminalsAnswersSplitAnywhereAreNoKeys) {
  for (const auto& a : kAnswers) {
    // Starting at 1 and stopping before the size leaves both pieces with at least one byte of the
    // answer: "\x1b[I" is cut after the Esc and after the bracket.
    for (std::size_t at = 1; at < a.bytes.size(); ++at) {
      SCOPED_TRACE(std::string(a.what) + ", split after byte " + std::to_string(at));
      EXPECT_EQ(decode({"a" + a.bytes.substr(0, at), a.bytes.substr(at) + "b"}), "ab");
    }
    SCOPED_TRACE(std::string(a.what) + ", byte by byte");
    std::vector<std::string> bytes{"a"};
    for (char c : a.bytes) bytes.emplace_back(1, c);
    bytes.emplace_back("b");
    EXPECT_EQ(decode(bytes), "ab");
  }
}

// Unlike the wait for a lone Esc, the wait for the rest of an answer starts again with each piece.
// The last piece of the colour comes 2 * gap after the first, well beyond kReplyWaitMs, and still
// completes it; otherwise "/0000" would turn up as typed keys.
TEST(KeyDecoderTest, AnAnswerInPiecesMayTakeItsTime) {
  KeyDecoder decoder;
  const std::int64_t gap = KeyDecoder::kReplyWaitMs - 1;
  EXPECT_EQ(show(decoder.feed("\x1b[?64;1", 0)), "");
  EXPECT_EQ(show(decoder.tick(gap)), "");
  EXPECT_EQ(show(decoder.feed(";2c1", gap)), "1");
  EXPECT_EQ(show(decoder.feed("\x1b]11;rgb:00", 1000)), "");
  EXPECT_EQ(show(decoder.feed("00/0000", 1000 + gap)), "");
  EXPECT_EQ(show(decoder.feed("/0000\x07" "2", 1000 + 2 * gap)), "2");
}

TEST(KeyDecoderTest, AnAnswerCutShortSwallowsNoLaterKeys) {
  KeyDecoder decoder;
  EXPECT_EQ(show(decoder.feed("\x1b[?64;1", 0)), "");
  EXPECT_EQ(show(decoder.tick(KeyDecoder::kReplyWaitMs)), "");  // dropped whole
  // If the report were still open, this "1" would be taken as another digit of its parameters.
  EXPECT_EQ(show(decoder.feed("1", 200)), "1");
  // A string whose end never comes.
  EXPECT_EQ(show(decoder.feed("\x1b]11;rgb:0000/00", 1000)), "");
  // No tick comes first, so feed itself has to notice that the wait has run out before it looks at
  // the new byte.
  EXPECT_EQ(show(decoder.feed("2", 1000 + KeyDecoder::kReplyWaitMs + 1)), "2");
  // Its Esc came, but not the backslash of ST.
  EXPECT_EQ(show(decoder.feed("\x1bP1$r0m\x1b", 2000)), "");
  // An Esc inside a string belongs to its terminator, so it is dropped with the string and does
  // not become an Esc key.
  EXPECT_EQ(show(decoder.tick(2000 + KeyDecoder::kReplyWaitMs)), "");
  EXPECT_EQ(show(decoder.feed("3", 2500)), "3");
}

TEST(KeyDecoderTest, PastedTextIsTypedWithoutItsMarks) {
  EXPECT_EQ(decode({"\x1b[200~12\r\x1b[201~"}), "12<0x0D>");
  // Joined up, the pieces read "\x1b[200~", "50", "\x1b[201~": both marks are cut in the middle,
  // and the text shares its pieces with them.
  EXPECT_EQ(decode({"\x1b[20", "0~5", "0\x1b[2", "01~"}), "50");
}

// In these single bytes 0x9b stands for Esc [, 0x9d for Esc ], 0x90 for Esc P, 0x8f for Esc O and
// 0x9c for Esc \. They are tested with UTF-8 off, since in UTF-8 the same values are continuation
// bytes.
TEST(KeyDecoderTest, EightBitTerminalsAnswerWithEightBitControls) {
  EXPECT_EQ(decode({"a\x9b?64;1;2c" "b"}, false), "ab");
  EXPECT_EQ(decode({"a\x9b" "12;40R" "b"}, false), "ab");
  EXPECT_EQ(decode({"a\x9d" "11;rgb:0/0/0\x9c" "b"}, false), "ab");
  EXPECT_EQ(decode({"a\x90" ">|XTerm\x9c" "b"}, false), "ab");
  EXPECT_EQ(decode({"a\x9b", "A", "\x8f", "Pb"}, false), "a<special><special>b");
  // The keypad in application mode, with eight-bit SS3.
  EXPECT_EQ(decode({"\x8fq\x8f", "M"}, false), "1<0x0D>");
}

TEST(KeyDecoderTest, KeysThatLookLikeAnswers) {
  // rxvt's Shift-Insert ends in '$', which is no final byte.
  EXPECT_EQ(decode({"\x1b[2$x"}), "<special>x");
  // With nothing after the "$" that could make it a mode report such as "\x1b[4;2$y", the key must
  // have come out by the final tick in decode.
  EXPECT_EQ(decode({"\x1b[2$"}), "<special>");
  // A terminal whose description names the bytes of a report without parameters as a key:
  // the key wins (PgUp of cons25, F1 of SCO).
  KeyDecoder decoder;
  // Both are otherwise taken as input from the terminal: "\x1b[I" as focus in, and "\x1b[M" as the
  // start of a mouse click that would take the "ab" below as its data.
  decoder.add_sequence("\x1b[I", Key::special());
  decoder.add_sequence("\x1b[M", Key::special());
  EXPECT_EQ(show(decoder.feed("\x1b[I\x1b[Mab", 0)), "<special><special>ab");
}

TEST(KeyDecoderTest, ALineFeedLongAfterTheCarriageReturnIsAnotherEnter) {
  KeyDecoder decoder;
  EXPECT_EQ(show(decoder.feed("\r", 0)), "<0x0D>");
  // The limit is inclusive: a line feed exactly kCrLfMs after the carriage return still belongs to
  // it, and 1 ms later it is an Enter of its own.
  EXPECT_EQ(show(decoder.feed("\n", KeyDecoder::kCrLfMs)), "");  // the same Enter
  EXPECT_EQ(show(decoder.feed("\r", 1000)), "<0x0D>");
  EXPECT_EQ(show(decoder.feed("\n", 1000 + KeyDecoder::kCrLfMs + 1)), "<0x0D>");  // Ctrl-J
  EXPECT_EQ(show(decoder.feed("\r\n", 5000)), "<0x0D>");  // one read: one Enter
  EXPECT_EQ(show(decoder.feed("\n", 9000)), "<0x0D>");
}

TEST(KeyDecoderTest, EndOfInputDecodesWhatIsHeldBack) {
  KeyDecoder decoder;
  EXPECT_EQ(show(decoder.feed("a\x1b", 0)), "a");
  // finish takes no time and waits for no deadline: the held Esc comes out at once. It is then
  // gone, so a second call gives nothing, and neither call adds an end key, which would show as
  // "<end>".
  EXPECT_EQ(show(decoder.finish()), "<0x1B>");
  EXPECT_EQ(show(decoder.finish()), "");
}

TEST(KeyDecoderTest, TheTerminalsOwnSequencesJoinTheTable) {
  KeyDecoder decoder;
  decoder.add_sequence("\x1b[[Z", Key::special());  // a prefix of nothing known
  decoder.add_sequence("x", Key::special());        // not a sequence: ignored
  // The added sequence is matched whole, while "x" still comes out as a letter because its entry
  // was not taken.
  EXPECT_EQ(show(decoder.feed("\x1b[[Zx", 0)), "<special>x");
}

TEST(KeyDecoderTest, TenThousandBytesInAwkwardPieces) {
  std::string bytes;
  std::string expected;
  // The two arrays go by the same index, and the 6 in the loop is their length. One round is 16
  // bytes, so 625 rounds make exactly 10,000 and the input ends on a whole "z", not inside a
  // sequence.
  const std::string pattern[] = {"a", "\x1b[A", "\xc3\xb1", "\r\n", "\x1b[15;2~", "z"};
  const std::string shown[] = {"a", "<special>", "<0xA4>", "<0x0D>", "<special>", "z"};
  for (std::size_t i = 0; bytes.size() < 10'000; ++i) {
    bytes += pattern[i % 6];
    expected += shown[i % 6];
  }
  // 3 and 7 share no factor with the 16-byte round, so over the run the cuts fall at every offset
  // in it, including inside the character and between CR and LF. 4096 is a multiple of 16 and cuts
  // between rounds; the last size feeds everything at once.
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096},
                            bytes.size()}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece) pieces.push_back(bytes.substr(at, piece));
    EXPECT_EQ(decode(pieces), expected);
  }
}

}  // namespace
}  // namespace con::term
