// SPDX-License-Identifier: MIT
// The key decoder from arbitrary bytes. The input chooses a stream of pieces (typed keys,
// key sequences, terminal replies, mouse reports, bracketed paste, UTF-8 and broken UTF-8)
// and where the reads split it; what comes out must be the keys typed, in order: no key lost
// after a complete sequence, and nothing of a reply taken for a key.
//
// Should a decoder let replies through (it is found out at start, and said on standard
// error), it is held to the rest: a reply in the stream must give what it gives on its own,
// so that it swallows no key typed after it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using con::Key;

// What a piece must give: a key; for a mouse report or a paste marker at most one special
// key (a key press the game ignores at a prompt) or nothing, the same as on its own; for a
// reply nothing.
struct Want {
  enum class Kind { Char, Special, MaybeSpecial, Reply } kind;
  std::uint8_t ch = 0;
  std::string bytes{};  // of a mouse report, a paste marker or a reply
};

class Input {
 public:
  Input(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool done() const { return i_ >= n_; }
  int below(int n) { return (i_ < n_ ? d_[i_++] : 0) % n; }
  std::string number() { return std::to_string(1 + below(250)); }

 private:
  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t i_ = 0;
};

constexpr const char* kKeySequences[] = {"\x1b[A", "\x1bOB", "\x1b[5~", "\x1b[24~", "\x1bOP",
                                         "\x1b[[A", "\x1b[1;5C", "\x1b[Z", "\x1b[3~"};

const char kTyped[] = "abcxyz 0125\r";

[[noreturn]] void broken(const std::string& what, const std::string& stream) {
  std::string shown;
  for (unsigned char c : stream) {
    char b[8];
    std::snprintf(b, sizeof b, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    shown += b;
  }
  std::fprintf(stderr, "\nBROKEN: %s\n  stream: %s\n", what.c_str(), shown.c_str());
  std::abort();
}

// One piece of the stream and what it must give.
void piece(Input& in, std::string& s, std::vector<Want>& want) {
  auto typed = [&] {
    const char c = kTyped[in.below(sizeof kTyped - 1)];
    s += c;
    want.push_back({Want::Kind::Char, static_cast<std::uint8_t>(c)});
  };
  switch (in.below(12)) {
    case 0: case 1: case 2:
      typed();
      break;
    case 3:
      s += kKeySequences[in.below(std::size(kKeySequences))];
      want.push_back({Want::Kind::Special});
      break;
    case 4:  // the keypad's Enter
      s += "\x1bOM";
      want.push_back({Want::Kind::Char, '\r'});
      break;
    case 5: {  // replies to questions a terminal may have been asked
      std::string r;
      switch (in.below(6)) {
        case 0: r = "\x1b[" + in.number() + ";" + in.number() + "R"; break;  // cursor position
        case 1: r = "\x1b[?62;22c"; break;                                    // device attributes
        case 2: r = "\x1b[>1;" + in.number() + ";0c"; break;
        case 3: r = "\x1b[?2026;" + std::to_string(in.below(5)) + "$y"; break;  // mode report
        case 4: r = "\x1b[0n"; break;                                         // status
        case 5: r = "\x1b[I"; break;                                          // focus
      }
      s += r;
      want.push_back({Want::Kind::Reply, 0, r});
      break;
    }
    case 6: {  // colour and text replies: OSC and DCS, ended by BEL or ST
      std::string r = in.below(2) ? "\x1b]11;rgb:0000/aaaa/0000" : "\x1bP1$r0;1m";
      r += in.below(2) ? "\x07" : "\x1b\\";
      s += r;
      want.push_back({Want::Kind::Reply, 0, r});
      break;
    }
    case 7: {  // mouse reports, SGR and urxvt
      const std::string m =
          in.below(2) ? "\x1b[<0;" + in.number() + ";" + in.number() + (in.below(2) ? "M" : "m")
                      : "\x1b[32;" + in.number() + ";" + in.number() + "M";
      s += m;
      want.push_back({Want::Kind::MaybeSpecial, 0, m});
      break;
    }
    case 8: {  // bracketed paste: the text between the markers is typed
      s += "\x1b[200~";
      want.push_back({Want::Kind::MaybeSpecial, 0, "\x1b[200~"});
      for (int n = in.below(6); n > 0; --n) typed();
      s += "\x1b[201~";
      want.push_back({Want::Kind::MaybeSpecial, 0, "\x1b[201~"});
      break;
    }
    case 9: {  // letters of code page 437 in UTF-8; a glyph of a control code (the heart,
               // 0x03) is not typed, or it would be Ctrl-C
      static constexpr struct {
        const char* utf8;
        std::uint8_t cp437;  // 0: gives nothing
      } kLetters[] = {{"\xC3\xB1", 0xA4}, {"\xC3\x91", 0xA5}, {"\xC3\xA1", 0xA0},
                      {"\xC2\xBF", 0xA8}, {"\xE2\x99\xA5", 0}};
      const auto& l = kLetters[in.below(std::size(kLetters))];
      s += l.utf8;
      if (l.cp437 != 0) want.push_back({Want::Kind::Char, l.cp437});
      break;
    }
    case 10: {  // broken UTF-8, after a typed key so that no earlier lead byte takes it in
      typed();
      static constexpr const char* kBroken[] = {"\x80", "\xBF\xBF", "\xC3", "\xE2\x94", "\xC0\x80",
                                                "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xF5"};
      s += kBroken[in.below(std::size(kBroken))];
      break;
    }
    case 11:  // a control key
      s += "\x04";
      want.push_back({Want::Kind::Char, 0x04});
      break;
  }
}

// The keys `bytes` give a fresh decoder on their own.
std::vector<Key> alone(std::string_view bytes) {
  con::term::KeyDecoder decoder(true);
  std::vector<Key> keys = decoder.feed(bytes, 0);
  for (const Key& k : decoder.finish()) keys.push_back(k);
  return keys;
}

// Whether the decoder drops terminal replies: a cursor position report gives no key.
bool replies_dropped() {
  static const bool dropped = [] {
    const bool d = alone("\x1b[12;40R").empty();
    if (!d)
      std::fprintf(stderr, "key_decoder_fuzzer: the decoder lets terminal replies through as "
                           "keys; each reply is held to what it gives on its own\n");
    return d;
  }();
  return dropped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  std::string stream;
  std::vector<Want> want;
  while (!in.done() && stream.size() < 4000) piece(in, stream, want);
  // Always a typed key last: the one most easily lost when a sequence before it is not
  // taken as a whole.
  stream += 'z';
  want.push_back({Want::Kind::Char, 'z'});
  // What a report gives on its own it must give in the stream: at most one special key.
  // So must a reply, while the decoder lets replies through.
  const bool lenient = !replies_dropped();
  std::vector<Want> expanded;
  for (Want& w : want) {
    if (w.kind == Want::Kind::MaybeSpecial) {
      const std::vector<Key> keys = alone(w.bytes);
      if (keys.size() > 1 || (keys.size() == 1 && keys[0].kind != Key::Kind::Special))
        broken("a mouse report or paste marker gives " + std::to_string(keys.size()) +
                   " keys on its own",
               w.bytes);
      if (!keys.empty()) expanded.push_back({Want::Kind::Special});
    } else if (w.kind == Want::Kind::Reply && lenient) {
      for (const Key& k : alone(w.bytes))
        expanded.push_back(k.kind == Key::Kind::Char ? Want{Want::Kind::Char, k.ch}
                                                     : Want{Want::Kind::Special});
    } else {
      expanded.push_back(std::move(w));
    }
  }
  want.swap(expanded);

  // Reads of random lengths, all within the wait for the rest of a sequence.
  con::term::KeyDecoder decoder(true);
  std::vector<Key> got;
  std::size_t at = 0;
  const std::int64_t now = 1000;
  while (at < stream.size()) {
    const std::size_t n = std::min<std::size_t>(stream.size() - at, 1 + in.below(24));
    for (const Key& k : decoder.feed(std::string_view(stream).substr(at, n), now)) got.push_back(k);
    for (const Key& k : decoder.tick(now + con::term::KeyDecoder::kSequenceWaitMs - 1))
      got.push_back(k);
    at += n;
  }
  for (const Key& k : decoder.finish()) got.push_back(k);

  std::size_t g = 0;
  for (std::size_t w = 0; w < want.size(); ++w) {
    const Want& x = want[w];
    const bool have = g < got.size();
    if (x.kind == Want::Kind::Reply) continue;  // gives nothing: what follows must be next
    const bool same = have && (x.kind == Want::Kind::Special
                                   ? got[g].kind == Key::Kind::Special
                                   : got[g].kind == Key::Kind::Char && got[g].ch == x.ch);
    if (!same) {
      broken("key " + std::to_string(w + 1) + " of " + std::to_string(want.size()) + " is " +
                 (x.kind == Want::Kind::Special ? std::string("a special key")
                                                : "character " + std::to_string(x.ch)) +
                 "; the decoder gave " +
                 (!have ? std::string("nothing more")
                        : got[g].kind == Key::Kind::Special ? std::string("a special key")
                                                            : "character " + std::to_string(got[g].ch)),
             stream);
    }
    ++g;
  }
  if (g != got.size())
    broken(std::to_string(got.size() - g) + " keys more than were typed", stream);
  return 0;
}
