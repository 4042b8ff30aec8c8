// SPDX-License-Identifier: MIT
// The transcript of what the game writes: runs joined into lines, decoration and blanks left
// out, redraws taken down once, the game's own announcements, through the console operations.
#include "console/transcript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "console/line_text.h"

namespace {

using Lines = std::vector<std::string>;

// Attaches a new device before each test. The transcript is reached through a global accessor, and
// it is the attach that empties it, so no lines leak from one test into the next.
class TranscriptTest : public ::testing::Test {
 protected:
  void SetUp() override { con::attach(device); }
  con::HeadlessDevice device;
};

TEST_F(TranscriptTest, WritesBecomeLines) {
  const struct {
    const char* name;
    std::function<void()> write;
    Lines lines;
  } cases[] = {
      {"a text and the number written after it are one line",
       [] {
         con::gotoxy(30, 12);
         con::cout << "Suma de cartas: " << 18;
       },
       {"Suma de cartas: 18"}},
      {"both channels continue each other",
       [] {
         con::gotoxy(1, 24);
         con::cprintf("ABC");
         con::printf("DEF");
       },
       {"ABCDEF"}},
      {"a move elsewhere starts a new line, in the order written",
       [] {
         // Row 18 is written before row 16, so a transcript sorted by screen position would fail
         // here.
         con::gotoxy(54, 18);
         con::cprintf("CUANTO DESEAS APOSTAR:");
         con::gotoxy(54, 16);
         con::cprintf("100:1    200:2    500:3");
       },
       {"CUANTO DESEAS APOSTAR:", "100:1    200:2    500:3"}},
      {"a move to where the cursor already is continues the line",
       [] {
         con::gotoxy(5, 5);
         con::cprintf("AB");
         // "AB" from column 5 leaves the cursor at column 7, so this move changes nothing and must
         // not end the line.
         con::gotoxy(7, 5);
         con::cprintf("CD");
       },
       {"ABCD"}},
      {"blanks at the ends go, blanks inside stay",
       [] {
         con::gotoxy(20, 25);
         con::cprintf("    JUGAR:1                SALIR:2   ");
       },
       {"JUGAR:1                SALIR:2"}},
      {"a line feed ends a line",
       [] {
         con::gotoxy(11, 13);
         // The line feed ends a line that has nothing in it, which adds no entry. The next write
         // carries on after "I N G." and gives "I N G.X", until the carriage return splits off
         // "Y".
         con::cprintf("\n I N G.");
         con::cprintf("X\rY");
       },
       {"I N G.X", "Y"}},
      {"a text wrapping past column 80 goes on",
       [] {
         // Columns 78 to 80 take "ABC", and "DE" lands on the next row. The cursor's jump there
         // comes from wrapping, not from a move, so the line stays whole.
         con::gotoxy(78, 3);
         con::cprintf("ABCDE");
       },
       {"ABCDE"}},
      {"frames, bars and blocks are left out, a text beside them is not",
       [] {
         con::gotoxy(1, 10);
         // One corner, 78 bars and one corner fill all 80 columns, so the next write starts at the
         // left edge of row 11 without a move.
         con::cprintf("\xC9%s\xBB", std::string(78, '\xCD'));
         con::cprintf("%s", "\xBA" + std::string(78, ' ') + "\xBA");
         con::gotoxy(27, 17);
         con::cprintf("\xDB\xDB\xDB\xB0\xB1\xB2");
         con::gotoxy(3, 12);
         con::cprintf("\xDA\xC4\xC4 TU JUEGO \xC4\xBF");
       },
       {"TU JUEGO"}},
      {"erasers are left out",
       [] {
         con::gotoxy(55, 37);
         con::printf("                ");
         con::cout << std::string(64, ' ');
       },
       {}},
      {"a text shown, erased and shown again is one line",
       [] {
         // The blanks written between two showings do not count as a line, so each showing is
         // compared with the same text before it. The delays do not make it news either.
         for (int vez = 0; vez < 3; ++vez) {
           con::gotoxy(55, 37);
           con::cprintf("OPCION NO VALIDA");
           con::delay(500);
           con::gotoxy(55, 37);
           con::printf("                ");
           con::delay(500);
         }
       },
       {"OPCION NO VALIDA"}},
      {"so is a line falling down a frame",
       [] {
         // The text appears on 13 different rows yet is taken once: a repeat is judged by its
         // text, not by its position. The eraser covers columns 26 to 56, which takes in the 16
         // columns written from 34.
         for (int fila = 18; fila <= 30; ++fila) {
           con::gotoxy(34, fila);
           con::cprintf("P R O Y E C T O ");
           con::delay(100);
           con::gotoxy(26, fila);
           con::printf(std::string(31, ' ').c_str());
         }
       },
       {"P R O Y E C T O"}},
      {"a line repeated after another one is taken down again",
       [] {
         // Only the line just before counts for a repeat. The third text equals the first, but
         // "ELIGE OPCION:" stands between them, so it is kept.
         for (const char* texto : {"OPCION NO VALIDA", "ELIGE OPCION:", "OPCION NO VALIDA"}) {
           con::gotoxy(31, 29);
           con::cprintf(texto);
         }
       },
       {"OPCION NO VALIDA", "ELIGE OPCION:", "OPCION NO VALIDA"}},
      {"a line repeated after an announcement too",
       [] {
         con::gotoxy(30, 27);
         con::cout << "Suma de cartas: " << 15;
         // The announcement becomes the latest line, so the same sum written after it is no longer
         // a repeat.
         con::announce("Carta de la PC: 10 de picas");
         con::gotoxy(30, 27);
         con::cout << "Suma de cartas: " << 15;
       },
       {"Suma de cartas: 15", "Carta de la PC: 10 de picas", "Suma de cartas: 15"}},
      {"what is written while a Decorative lives is left out, and it nests",
       [] {
         {
           const con::Decorative outer;
           con::gotoxy(4, 13);
           con::cprintf("Q");
           {
             const con::Decorative inner;
             con::cprintf("%c", 6);
           }
           // The inner object is gone but the outer one still lives, so this must stay out. A
           // plain flag cleared by the inner destructor would let the "8" through.
           con::cprintf("8");
         }
         con::gotoxy(30, 12);
         con::cprintf("Suma de cartas: 18");
       },
       {"Suma de cartas: 18"}},
      {"an announcement ends the line before it and is never left out",
       [] {
         con::gotoxy(5, 9);
         con::cprintf("TU JUEGO");
         con::announce("  BLACK JACK ");
         // Equal to the announcement before it once the blanks are trimmed, and kept all the same:
         // the rule that drops repeats holds for written text, not for announcements. The blank
         // one after it adds nothing.
         con::announce("BLACK JACK");
         con::announce("   ");
       },
       {"TU JUEGO", "BLACK JACK", "BLACK JACK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    con::HeadlessDevice fresh;
    // Attaching per case also clears the memory of the last line, so a case that begins with the
    // text that ended the one before is not taken for a redraw.
    con::attach(fresh);
    c.write();
    EXPECT_EQ(con::transcript().take(), c.lines);
    EXPECT_EQ(con::transcript().take(), Lines{}) << "taken once";
  }
}

TEST_F(TranscriptTest, AnAnswerMakesTheSameTextNewsAgain) {
  // The keys are queued first because getchar reads them from the device. Reading an answer resets
  // the check for repeats; with only blanks and delays between them, the two equal prompts would
  // give one line.
  device.type("x\n");
  con::gotoxy(55, 35);
  con::cprintf("ELIGE UNA OPCION: ");
  con::getchar();
  con::gotoxy(55, 35);
  con::cprintf("ELIGE UNA OPCION: ");
  EXPECT_EQ(con::transcript().take(), (Lines{"ELIGE UNA OPCION:", "ELIGE UNA OPCION:"}));
}

TEST_F(TranscriptTest, TheTypedEchoIsNotTakenDown) {
  device.type("12\n");
  con::gotoxy(20, 27);
  con::cprintf("ELIGE OPCION:");
  char opc = 0;
  con::cin >> opc;
  EXPECT_EQ(opc, '1');
  // The 13 characters of the prompt fill columns 20 to 32, so the echo stands at column 33. The
  // extraction reads one character, which is why opc is '1' and not 12.
  EXPECT_EQ(con::screen().at(33, 27).ch, '1');  // echoed on the screen
  EXPECT_EQ(con::transcript().take(), Lines{"ELIGE OPCION:"});
}

TEST_F(TranscriptTest, ALineIsTakenAsItStandsWhenTaken) {
  // A reader takes lines at a blocking point: a line taken is complete, whatever follows.
  con::gotoxy(1, 1);
  // This line is still open when taken. Taking it closes it, so the text that follows at the same
  // cursor position starts a line of its own and loses its leading blank.
  con::cprintf("CARGANDO");
  EXPECT_EQ(con::transcript().take(), Lines{"CARGANDO"});
  con::cprintf(" JUEGO");
  EXPECT_EQ(con::transcript().take(), Lines{"JUEGO"});
}

TEST_F(TranscriptTest, KeepsABoundedNumberOfLinesForAReaderThatNeverTakes) {
  // Well over the limit, so old lines have to be dropped. The checks fix the upper bound and that
  // the newest line survives, not how many are kept.
  const std::size_t written = con::Transcript::kKeptLines * 3 + 10;
  for (std::size_t i = 0; i < written; ++i) con::announce("linea " + std::to_string(i));
  const Lines lines = con::transcript().take();
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), con::Transcript::kKeptLines);
  EXPECT_EQ(lines.back(), "linea " + std::to_string(written - 1));
}

TEST_F(TranscriptTest, AttachStartsAfresh) {
  con::announce("ANTES");
  con::gotoxy(1, 1);
  // Leaves an unfinished line beside the finished announcement; attaching has to discard both.
  con::cprintf("A MEDIAS");
  con::attach(device);
  con::cprintf("DESPUES");
  EXPECT_EQ(con::transcript().take(), Lines{"DESPUES"});
}

TEST_F(TranscriptTest, NothingIsTakenDownForADeviceThatDoesNotListen) {
  con::HeadlessDevice screen_only;
  // With listening off even announcements are dropped, while the screen is still written.
  // Attaching the listening device again brings the transcript back.
  screen_only.listen(false);
  con::attach(screen_only);
  con::gotoxy(1, 1);
  con::cprintf("ELIGE OPCION:");
  con::announce("Tu carta: As de picas");
  EXPECT_EQ(con::transcript().take(), Lines{});
  EXPECT_EQ(con::screen().at(1, 1).ch, 'E') << "the screen is written all the same";

  con::attach(device);
  con::cprintf("DE NUEVO");
  EXPECT_EQ(con::transcript().take(), Lines{"DE NUEVO"});
}

// Each code page byte gives one character in either form: the suits at codes 3 to 6 become h, d, c
// and s in ASCII, and the full block becomes '#'. The literal is split after \x82 because the 'b'
// of "boles" would otherwise be read as another hex digit.
TEST(LineText, CodePage437InUtf8OrAsciiStandIns) {
  const struct {
    std::string cp437, utf8, ascii;
  } cases[] = {
      {"Tu carta: 8 de tr\x82" "boles", "Tu carta: 8 de tréboles", "Tu carta: 8 de treboles"},
      {"\x03\x04\x05\x06", "♥♦♣♠", "hdcs"},
      {"A\xA4o \xDB", "Año █", "Ano #"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(con::cp437_to_utf8(c.cp437), c.utf8);
    EXPECT_EQ(con::cp437_to_ascii(c.cp437), c.ascii);
  }
}

}  // namespace
