// The ledger's message boxes: modal, owned by the dialog that shows them, with
// the titles users know: 提示, 错误, 警告, 确认, 结果; technical failures in
// English under "Error".
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

extern const char kTitleHint[];     // 提示
extern const char kTitleError[];    // 错误
extern const char kTitleWarning[];  // 警告
extern const char kTitleConfirm[];  // 确认
extern const char kTitleResult[];   // 结果
extern const char kTitleFailure[];  // Error

inline int Say(CWnd* owner, const char* text, const char* title, UINT type = MB_OK) {
  return owner->MessageBox(text, title, type);
}
