// SPDX-License-Identifier: MIT
// The docs held to the program: README.md, the manual page, --help and docs/architecture.md
// name every option of the command line (the platforms' from their list), every key that is
// not a menu's answer, every exit status with the refusals behind it, and every platform.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/platforms.h"

namespace {

std::string read(const char* relative) {
  std::ifstream in(std::string(BLACKJACK_SOURCE_DIR) + "/" + relative);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in) << relative;
  return text.str();
}

// The manual's text as a reader sees it: roff's escaped hyphens are hyphens.
std::string manual() {
  std::string text = read("doc/blackjack.6");
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The part of `text` from the line that opens with `heading` to the next heading of its kind.
std::string section(const std::string& text, std::string_view heading, std::string_view next) {
  const std::size_t start = text.find(heading);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(next, start + heading.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Every run of blanks and line ends as one blank: a phrase may be broken across lines.
std::string flowing(std::string text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank)
      out += c;
    else if (out.empty() || out.back() != ' ')
      out += ' ';
  }
  return out;
}

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '=';
}

// Whether `text` names `word` on its own: "-h" is not named by "--help", nor "1" by "10".
bool names(const std::string& text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || !word_char(text[at - 1]) || !word_char(word.front());
    const std::size_t after = at + word.size();
    const bool ends = after >= text.size() || !word_char(text[after]) || !word_char(word.back()) ||
                      (text[after] == '-' && after + 1 < text.size() && text[after + 1] == ' ');
    if (starts && ends) return true;
  }
  return false;
}

struct Doc {
  const char* name;
  std::string text;
  std::string statuses;  // its section on the exit statuses
  // How it says the refusals of a terminal, each of which ends with status 1.
  std::vector<const char*> refusals;
  // How it gives the answers of each menu.
  std::vector<const char*> menus;
};

std::vector<Doc> docs() {
  const std::string readme = read("README.md");
  const std::string man = manual();
  const std::string help_text = help(con::platforms());
  const std::vector<const char*> spanish = {"terminal de control", "primer plano", "otro juego"};
  const std::vector<const char*> menus = {"1 jugar, 2 salir", "1 100, 2 200, 3 500 puntos",
                                          "1 otra carta, 2 plantarse, 3 dejar el juego",
                                          "1 otra mano; 2 o cualquier otra, terminar"};
  return {
      {"README.md", flowing(readme), flowing(section(readme, "\n## Exit status", "\n## ")),
       {"controlling terminal", "foreground", "another game"},
       {"`1` play, `2` leave", "`1` 100, `2` 200, `3` 500 points",
        "`1` another card, `2` stand, `3` leave the game",
        "`1` another hand; `2` or any other answer ends the game"}},
      {"doc/blackjack.6", flowing(man), flowing(section(man, "\n.SH ESTADO DE SALIDA", "\n.SH ")),
       spanish, menus},
      {"--help", flowing(help_text), flowing(section(help_text, "\nEstado de salida:", "\n\n")),
       spanish, menus},
  };
}

TEST(Docs, EachNamesEveryOptionAndKey) {
  std::vector<std::string> options;
  for (const con::Platform* platform : con::platforms()) options.emplace_back(platform->flag);
  for (const char* option : kOtherOptions) options.emplace_back(option);
  const char* const keys[] = {"Ctrl-C", "Ctrl-Z", "Ctrl-D", "F2", "Enter"};
  // The window's own keys, which --help gives in the window's line: where the build has it.
  const char* const window_keys[] = {"F11", "Alt+Enter"};
  bool window = false;
  for (const con::Platform* platform : con::platforms())
    window = window || std::string_view(platform->name) == "window";
  for (const Doc& doc : docs()) {
    SCOPED_TRACE(doc.name);
    for (const std::string& option : options) EXPECT_TRUE(names(doc.text, option)) << option;
    for (const char* key : keys) EXPECT_TRUE(names(doc.text, key)) << key;
    const bool from_the_list = std::string_view(doc.name) == "--help";
    for (const char* key : window_keys)
      if (window || !from_the_list) EXPECT_TRUE(names(doc.text, key)) << key;
    for (const char* menu : doc.menus) EXPECT_NE(doc.text.find(menu), std::string::npos) << menu;
  }
}

TEST(Docs, EachGivesEveryExitStatusAndTheRefusalsBehindOne) {
  for (const Doc& doc : docs()) {
    SCOPED_TRACE(doc.name);
    if (doc.statuses.empty()) {
      ADD_FAILURE() << "no section on the exit statuses";
      continue;
    }
    for (const char* status : {"0", "1", "2", "128"})
      EXPECT_TRUE(names(doc.statuses, status)) << status;
    for (const char* refusal : doc.refusals) EXPECT_TRUE(names(doc.statuses, refusal)) << refusal;
  }
}

TEST(Docs, TheArchitectureNamesEachPlatformAndWhatANewOneTouches) {
  const std::string architecture = read("docs/architecture.md");
  for (const con::Platform* platform : con::platforms()) {
    SCOPED_TRACE(platform->name);
    EXPECT_TRUE(names(architecture, std::string("`src/platform/") + platform->name + "`"));
    EXPECT_TRUE(names(architecture, platform->flag));
  }
  // The files a new edition touches besides its folder, each named and there.
  const std::string steps = section(architecture, "\n## A new platform", "\n## ");
  for (const char* file : {"src/app/platforms.cpp", "src/platform/CMakeLists.txt"}) {
    SCOPED_TRACE(file);
    EXPECT_NE(steps.find(std::string("`") + file + "`"), std::string::npos);
    EXPECT_TRUE(std::ifstream(std::string(BLACKJACK_SOURCE_DIR) + "/" + file));
  }
}

}  // namespace
