// Library mode: a plug-in library's application object, instance, resources and
// window classes are its own, and its modal dialogs belong to the host's window.
#include <gtest/gtest.h>

#include "platform/classlib/win/tests/TestPlugin.h"
#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"

namespace {

TEST(LibraryMode, PluginFindsItsOwnResourcesAndUnregistersItsClassesWhenUnloaded) {
  CTestApp app;
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "宿主", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                            nullptr, nullptr));
  ::SetActiveWindow(host.m_hWnd);
  HMODULE plugin = LoadLibraryA(TEST_PLUGIN_NAME);
  ASSERT_NE(plugin, nullptr);
  auto report = (PluginReportFn)(void*)GetProcAddress(plugin, "PluginReportOf");
  ASSERT_NE(report, nullptr);
  PluginReport r = {};
  report(&r);
  EXPECT_EQ(r.instance, (HINSTANCE)plugin);
  EXPECT_EQ(r.resources, (HINSTANCE)plugin);
  EXPECT_EQ(r.appInstance, (HINSTANCE)plugin);
  EXPECT_TRUE(r.initInstanceRan);
  EXPECT_STREQ(r.appName, "ClasslibTestPlugin");
  EXPECT_TRUE(r.classUnderLibrary);
  EXPECT_STREQ(r.loadedString, "插件的字符串");
  EXPECT_EQ(r.imageCount, 2);
  EXPECT_EQ(r.modalResult, IDOK);
  EXPECT_TRUE(r.listInTemplate);
  EXPECT_EQ(r.modalOwner, host.m_hWnd);
  // The host's own module does not hold the library's template.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_TEST_PLUGIN), MAKEINTRESOURCEA(5)), nullptr);

  ASSERT_TRUE(FreeLibrary(plugin));
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA((HINSTANCE)plugin, r.className, &wc));
  // Nothing of the library's code is left in the thread's window creation.
  CWnd after;
  EXPECT_TRUE(after.CreateEx(0, AfxRegisterWndClass(0), "之后", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  after.DestroyWindow();
  host.DestroyWindow();
  PumpMessages();
}

}  // namespace
