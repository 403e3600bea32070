// Keys given as a user gives them (SendInput), each waited for until its
// release has gone through the test's message loop.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"

namespace zolttest {

// target: the window whose release is waited for; null for any window.
inline void TypeKey(WORD vk, bool ctrl = false, HWND target = nullptr) {
  bool released = false;
  SetPumpObserver([&](const MSG& msg) {
    if ((target == nullptr || msg.hwnd == target) && msg.message == WM_KEYUP && msg.wParam == vk) released = true;
  });
  if (ctrl)
    PressKeyWith(VK_CONTROL, vk);
  else
    PressKey(vk);
  EXPECT_TRUE(PumpUntil(5000, [&] { return released; })) << "key " << vk;
  Pump();
  SetPumpObserver(nullptr);
}

}  // namespace zolttest
