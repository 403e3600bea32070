// The application's start-up and shut-down run as the program runs them, in
// this process: what lives for the whole run is there after start-up and gone
// after exit, also when start-up fails.
#include <windows.h>

#include <gtest/gtest.h>

#include "indicators/IndicatorDJ.h"
#include "indicators/OverlayRecord.h"
#include "market/MarketTag.h"
#include "tests/support/TestTerminal.h"

using zolttest::CTestZoltApp;
using zolttest::Pump;

namespace {

class ZoltApp : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
    ASSERT_EQ(GetOverlayRecord(), nullptr);
  }
  void TearDown() override { AfxSetTestMode(FALSE); }
  // What the class library does after InitInstance, whatever it returned.
  void Exit(CTestZoltApp& app) {
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    Pump();
    app.ExitInstance();
  }
};

}  // namespace

TEST_F(ZoltApp, TheOverlayRecordLivesFromStartUpToExit) {
  CTestZoltApp app;
  ASSERT_TRUE(app.InitInstance());
  IOverlayRecord* record = GetOverlayRecord();
  ASSERT_NE(record, nullptr);
  // The overlay indicator points the record at its code; the same code again
  // finds it already there, so the indicator's calls reached this record.
  CIndicatorDJ dj;
  EXPECT_EQ(dj.SetOverlay(), 1);
  EXPECT_EQ(record->SetCode(kMarketJZWH, "1414"), 0);
  EXPECT_EQ(record->SetCode(kMarketJZWH, "1501"), 1);
  Exit(app);
  EXPECT_EQ(GetOverlayRecord(), nullptr);
  EXPECT_TRUE(AfxTestRecordedMessages().empty());
}

TEST_F(ZoltApp, AStartUpThatFailsStillEndsWithoutTheRecord) {
  // Another copy runs: start-up says so and fails.
  HANDLE other = ::CreateMutexA(nullptr, FALSE, "ZOLTINSTANCE");
  ASSERT_NE(other, nullptr);
  {
    CTestZoltApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_NE(GetOverlayRecord(), nullptr);
    Exit(app);
  }
  ::CloseHandle(other);
  EXPECT_EQ(GetOverlayRecord(), nullptr);
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
  EXPECT_STREQ(AfxTestRecordedMessages()[0], "Vantelo外汇、期货程序已经在运行！");
}
