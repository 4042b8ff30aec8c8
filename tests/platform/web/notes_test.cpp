// SPDX-License-Identifier: MIT
// The page's notes: every call to the scribe kept as bytes comes out of the replay as the
// same call with the same arguments, in order; a call cut short at the end, or bytes that
// are not a call, end the replay without a wrong call.
#include "platform/web/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each call as one line of text, to compare whole sequences at once.
class Calls final : public con::Scribe {
 public:
  std::vector<std::string> seen;
  void write(int x, int y, std::string_view cp437, int end_x, int end_y) override {
    seen.push_back("write " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(cp437) + " " +
                   std::to_string(end_x) + "," + std::to_string(end_y));
  }
  void announce(std::string_view cp437) override { seen.push_back("announce " + std::string(cp437)); }
  void answered() override { seen.push_back("answered"); }
  void awaiting_key() override { seen.push_back("awaiting_key"); }
  void pause(std::string_view lead, int ms) override {
    seen.push_back("pause " + std::string(lead) + " " + std::to_string(ms));
  }
  void begin_decoration() override { seen.push_back("("); }
  void end_decoration() override { seen.push_back(")"); }
  void reset() override { seen.push_back("reset"); }
};

// Every kind of call, with numbers of one, two and more bytes, control codes and code page
// 437 bytes in the texts, an empty text and a long one.
void every_call(con::Scribe& s) {
  s.reset();
  s.write(1, 1, "ELIGE OPCI\xE0N:", 14, 1);
  s.write(80, 50, std::string("\r\n\x07\x08\xC9\xCD\xBB\0", 8), 1, 50);
  s.write(3, 7, "", 3, 7);
  s.begin_decoration();
  s.write(40, 20, std::string(300, '\xDB'), 20, 24);
  s.end_decoration();
  s.announce("Tu carta: As de \x06");
  s.answered();
  s.awaiting_key();
  s.pause("La despedida dura", 29600);
  s.pause("", 0);
  s.pause("larga", 2147483647);
}

std::vector<std::string> replayed(std::string_view bytes) {
  Calls calls;
  con::web::replay(bytes, calls);
  return calls.seen;
}

TEST(Notes, EveryCallComesOutOfTheReplayAsItWent) {
  Calls direct;
  every_call(direct);
  con::web::Notes notes;
  every_call(notes);
  EXPECT_EQ(replayed(notes.bytes()), direct.seen);
}

TEST(Notes, ClearedNotesStartAfresh) {
  con::web::Notes notes;
  notes.announce("ANTES");
  notes.clear();
  notes.answered();
  EXPECT_EQ(replayed(notes.bytes()), std::vector<std::string>{"answered"});
  notes.announce("OTRA");
  notes.reset();  // what was kept for the game before is of no use to the next
  EXPECT_EQ(replayed(notes.bytes()), std::vector<std::string>{"reset"});
}

TEST(Notes, ACallCutShortOrBytesThatAreNoCallEndTheReplay) {
  con::web::Notes notes;
  notes.announce("ENTERA");
  const std::size_t whole = notes.bytes().size();
  notes.write(10, 200, "CORTADA", 17, 200);
  const std::string bytes(notes.bytes());
  for (std::size_t cut = whole + 1; cut < bytes.size(); ++cut)
    EXPECT_EQ(replayed(std::string_view(bytes).substr(0, cut)), std::vector<std::string>{"announce ENTERA"})
        << "cut at " << cut;
  EXPECT_EQ(replayed(std::string(bytes) + "\x01" + "n"), (std::vector<std::string>{"announce ENTERA",
                                                                                    "write 10,200 CORTADA 17,200"}));
  // A number that runs on past 32 bits is no number of ours.
  EXPECT_EQ(replayed("p\xFF\xFF\xFF\xFF\xFF\x01" "\x00"), std::vector<std::string>{});
}

}  // namespace
