// The terminal's frame and document shown once for a suite of view cases:
// the quote libraries' commands recorded instead of sent, a stand-in for the
// minute chart the terminal does not have yet, test mode for the print
// dialog, and each case starting from the quote list over a master list of
// its own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "market/FeedAdapter.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteClient.h"
#include "tests/support/TestTerminal.h"

class CMinuteStandInView : public CView {
  DECLARE_DYNCREATE(CMinuteStandInView)
 public:
  void OnDraw(CDC*) override {}
};

class CRecordingLibraries : public IQuoteLibraries {
 public:
  std::vector<int> forex, futures;
  int Forex(int command, void*) override {
    forex.push_back(command);
    return 1;
  }
  int Futures(int command, void*) override {
    futures.push_back(command);
    return 1;
  }
  bool StartForexConnect(void*) override { return true; }
  bool IsForexConnectInFlight() override { return false; }
};

CSecurity MakeSecurity(MarketTag market, const char* code, const char* shortName, const char* name);

class TerminalViewTest : public ::testing::Test {
 protected:
  // One frame for all the cases: taking a shown frame down costs Wine seconds.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // The master list of the case, then the quote list in front, so that the
  // case's command shows its view afresh; no command recorded yet.
  void StartCase(std::initializer_list<CSecurity> securities);
  void TearDown() override;

  CRecordingLibraries libraries;
  static zolttest::TestTerminal* s_terminal;
  zolttest::TestTerminal& terminal = *s_terminal;
  CMainFrame* frame = s_terminal->frame;
};
