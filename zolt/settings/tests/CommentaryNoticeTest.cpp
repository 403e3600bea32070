/*
 * Checks the text composed from pushed messages: one heading, then the unannounced messages with
 * the newest first, or an empty string when there are none. Composing also sets the shown flag in
 * the caller's array, so a second call on the same array returns nothing.
 */
#include "zolt/settings/CommentaryNotice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Zeroing the struct and copying at most size - 1 bytes keeps the text terminated, even when a
// long one is cut.
PushedMessage Message(int time, int shown, const char* text) {
  PushedMessage m = {};
  m.time = time;
  m.shown = shown;
  std::strncpy(m.text, text, sizeof m.text - 1);
  return m;
}

TEST(CommentaryNotice, NewMessagesOnceNewestFirstUnderOneHeading) {
  struct Case {
    const char* name;
    std::vector<PushedMessage> messages;
    std::string want;
  };
  const Case cases[] = {
      {"none", {}, ""},
      {"all announced", {Message(1, 1, "旧")}, ""},
      {"one new", {Message(1, 0, "美元走强")}, "最新消息:\r\n美元走强\r\n"},
      {"two new in one period",
       {Message(1, 0, "甲"), Message(2, 0, "乙")},
       "最新消息:\r\n乙\r\n甲\r\n"},
      // An older announced message is not shown again.
      {"new after old", {Message(1, 1, "旧"), Message(2, 0, "新")}, "最新消息:\r\n新\r\n"},
      {"empty text still announced", {Message(1, 0, "")}, "最新消息:\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // Works on a copy because composing writes the shown flags, and the cases are const.
    std::vector<PushedMessage> m = c.messages;
    EXPECT_EQ(ComposeCommentaryNotice(m.data(), (int)m.size()), c.want) << c.name;
    for (const PushedMessage& x : m) EXPECT_EQ(x.shown, 1) << c.name;
    // Composed afresh: the next announcement has nothing left to tell.
    EXPECT_EQ(ComposeCommentaryNotice(m.data(), (int)m.size()), "") << c.name;
  }
}

TEST(CommentaryNotice, UnterminatedTextStopsAtItsField) {
  PushedMessage m = {};
  // Fills the whole field and leaves no terminator, so the reader has to stop at the field's 256
  // bytes.
  std::memset(m.text, 'a', sizeof m.text);
  std::string text = ComposeCommentaryNotice(&m, 1);
  EXPECT_EQ(text, "最新消息:\r\n" + std::string(256, 'a') + "\r\n");
}

}  // namespace
