/*
 * Walks the array from its end, so the newest message must be last; the shown flag keeps a later
 * call from repeating a message.
 */
#include "zolt/settings/CommentaryNotice.h"

#include <cstring>

std::string ComposeCommentaryNotice(PushedMessage* messages, int count) {
  std::string text;
  bool any = false;
  for (int i = count - 1; i >= 0; --i) {
    PushedMessage& m = messages[i];
    if (m.shown == 0) {
      if (!any) text = "最新消息:\r\n";
      any = true;
      // The length is capped at the field's size, so a text that fills it without a terminating
      // zero is still read correctly.
      text.append(m.text, strnlen(m.text, sizeof m.text));
      text += "\r\n";
    }
    m.shown = 1;
  }
  return text;
}
