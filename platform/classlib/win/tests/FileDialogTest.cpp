// Open and save dialogs: the test mode's record and answers, and the system's
// dialog itself answered from another thread as a user would.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/classlib/win/tests/TestSupport.h"

namespace {

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetTestMode(TRUE);
    // The record outlives a single test, so it is emptied here for the counts and indexes below to
    // hold.
    AfxTestClearRecordedFileDialogs();
  }
  void TearDown() override { AfxSetTestMode(FALSE); }
  CTestApp app;
};

TEST_F(FileDialogs, TestModeRecordsWhatWouldShowAndAnswersWithTheQueuedPath) {
  CFileDialog save(FALSE, "Inv", "备份", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Inv|*.Inv||");
  save.m_ofn.lpstrTitle = "数据备份";
  // One answer is queued and the first DoModal uses it up, so the second dialog finds none and
  // reports a cancel.
  AfxTestQueueFileDialogAnswer("C:\\数据\\备份.Inv");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_STREQ(save.GetPathName(), "C:\\数据\\备份.Inv");
  EXPECT_STREQ(save.GetFileName(), "备份.Inv");
  EXPECT_STREQ(save.GetFileExt(), "Inv");
  EXPECT_STREQ(save.GetFileTitle(), "备份");
  EXPECT_STREQ(save.GetFolderPath(), "C:\\数据");

  CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "文本|*.txt|全部|*.*||");
  EXPECT_EQ(open.DoModal(), IDCANCEL);  // nothing queued

  // A cancelled dialog is recorded as well, so both appear here in the order they were run.
  const auto& rec = AfxTestRecordedFileDialogs();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_FALSE(rec[0].bOpen);
  EXPECT_STREQ(rec[0].title, "数据备份");
  EXPECT_STREQ(rec[0].filter, "Inv|*.Inv||");
  EXPECT_STREQ(rec[0].defExt, "Inv");
  EXPECT_STREQ(rec[0].fileName, "备份");
  EXPECT_EQ(rec[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
  EXPECT_TRUE(rec[1].bOpen);
  EXPECT_STREQ(rec[1].filter, "文本|*.txt|全部|*.*||");
  // The null extension passed to the constructor is recorded as an empty string.
  EXPECT_STREQ(rec[1].defExt, "");
  EXPECT_NE(rec[1].flags & OFN_FILEMUSTEXIST, 0u);
}

// The system's dialog of this process, once it is shown.
HWND FindOwnDialog() {
  // The callback captures nothing, as a plain function pointer is needed, so the result travels
  // through the LPARAM.
  struct Ctx {
    HWND found;
  } ctx = {nullptr};
  EnumWindows(
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        char cls[32] = {0};
        GetClassNameA(h, cls, sizeof(cls));
        // #32770 is the window class of system dialogs. The process check keeps other programs'
        // dialogs out, and the visibility check skips one that is still being built.
        if (pid == GetCurrentProcessId() && IsWindowVisible(h) && strcmp(cls, "#32770") == 0) {
          ((Ctx*)l)->found = h;
          // FALSE ends the enumeration at the first match; without a match the result stays null.
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

TEST_F(FileDialogs, TheSystemSaveDialogAddsTheDefaultExtension) {
  // Test mode would answer the dialog itself, so it is switched off to bring up the real one.
  AfxSetTestMode(FALSE);
  char dir[MAX_PATH] = {0};
  GetTempPathA(MAX_PATH, dir);
  // Typed without an extension, so the .Inv checked at the end can only come from the default
  // extension.
  std::string typed = std::string(dir) + "classlib-save-test";
  std::atomic<bool> answered{false};
  // DoModal blocks this thread, so a second one plays the user. It looks every 50 ms, at most 400
  // times, which is about 20 seconds.
  std::thread user([&] {
    for (int i = 0; i < 400 && !answered; i++) {
      HWND dlg = FindOwnDialog();
      if (dlg != nullptr) {
        // The file-name box (cmb13, or edt1 in the old style).
        HWND name = GetDlgItem(dlg, 0x47C);
        if (name == nullptr) name = GetDlgItem(dlg, 0x480);
        if (name != nullptr) {
          // The text is sent, so it is in the box before OK is pressed. OK is posted, so this
          // thread does not wait while the dialog closes.
          SendMessageA(name, WM_SETTEXT, 0, (LPARAM)typed.c_str());
          PostMessageA(dlg, WM_COMMAND, IDOK, 0);
          answered = true;
          break;
        }
      }
      Sleep(50);
    }
  });
  CFileDialog save(FALSE, "Inv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Inv|*.Inv||");
  INT_PTR result = save.DoModal();
  // The thread uses locals by reference, so it has to end before they go out of scope.
  user.join();
  ASSERT_TRUE(answered);
  ASSERT_EQ(result, IDOK);
  // Wine writes the extension in lower case; Windows as given.
  EXPECT_EQ(save.GetFileName().CompareNoCase("classlib-save-test.Inv"), 0) << save.GetFileName();
  EXPECT_EQ(save.GetFileExt().CompareNoCase("Inv"), 0);
}

}  // namespace
