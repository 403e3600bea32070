// The text of the notice that announces pushed commentary: the messages that came
// since the last announcement, newest first, under one heading.
#pragma once

#include <string>

#include "market/FeedDecoders.h"

// Walks the messages from the newest to the oldest, composing "最新消息:\r\n"
// followed by the text and "\r\n" of each message not yet announced, and marks
// every message announced. Empty when none was new.
std::string ComposeCommentaryNotice(PushedMessage* messages, int count);
