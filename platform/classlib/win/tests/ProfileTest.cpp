// The application profile as an ini file named by a full path.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/classlib/win/tests/TestSupport.h"

namespace {

// Returns an empty string when the file cannot be opened, so the text.find checks then fail
// instead of crashing. Binary mode gives the bytes as they lie on disk.
std::string ReadAll(const char* path) {
  std::string data;
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return data;
  char buf[1024];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) data.append(buf, n);
  fclose(f);
  return data;
}

class IniProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    path_ = std::string(dir) + "classlib-profile-test.ini";
    ::DeleteFileA(path_.c_str());
    app_ = &theApp_;
    // c_str() points into path_, so path_ must not change while app_ still uses the pointer.
    app_->m_pszProfileName = path_.c_str();
  }
  void TearDown() override { ::DeleteFileA(path_.c_str()); }
  CTestApp theApp_;  // no registry key: the profile is the ini file
  std::string path_;
  CWinApp* app_ = nullptr;
};

TEST_F(IniProfile, ValuesGoToTheNamedFileAndComeBack) {
  // SetUp deleted the file, so these two reads can only give their defaults. The later reads pass
  // other defaults than the values written, 0 against 1, so a default cannot pass for a stored
  // value.
  EXPECT_EQ(app_->GetProfileInt("UPDATE", "Status", 7), 7u);
  EXPECT_EQ(app_->GetProfileString("SETTING", "Protocol", "FTP"), CString("FTP"));
  ASSERT_TRUE(app_->WriteProfileInt("UPDATE", "Status", 1));
  ASSERT_TRUE(app_->WriteProfileInt("UPDATE", "LastDate", 20070305));
  ASSERT_TRUE(app_->WriteProfileString("SETTING", "Protocol", "http"));
  EXPECT_EQ(app_->GetProfileInt("UPDATE", "Status", 0), 1u);
  EXPECT_EQ(app_->GetProfileInt("UPDATE", "LastDate", 0), 20070305u);
  EXPECT_EQ(app_->GetProfileString("SETTING", "Protocol", "FTP"), CString("http"));
  std::string text = ReadAll(path_.c_str());
  EXPECT_NE(text.find("[UPDATE]"), std::string::npos) << text;
  EXPECT_NE(text.find("Status=1"), std::string::npos) << text;
  EXPECT_NE(text.find("Protocol=http"), std::string::npos) << text;
}

TEST_F(IniProfile, LongValuesAreReadWholeAndNullsRemove) {
  // With the four bytes appended below the value is 3004 bytes long; a read cut at a smaller fixed
  // buffer would lose its end.
  std::string longValue(3000, 'A');
  longValue += "\xC9\xCF\xBA\xA3";  // GBK text at the end
  ASSERT_TRUE(app_->WriteProfileString("SETTING", "ProxyPass", longValue.c_str()));
  EXPECT_EQ(std::string((LPCTSTR)app_->GetProfileString("SETTING", "ProxyPass", "")), longValue);
  ASSERT_TRUE(app_->WriteProfileString("SETTING", "ProxyPass", nullptr));
  EXPECT_EQ(app_->GetProfileString("SETTING", "ProxyPass", "none"), CString("none"));
  ASSERT_TRUE(app_->WriteProfileString("SETTING", "ProxyUser", "u"));
  // A null key removes the whole section, so ProxyUser goes with it though it was not named.
  ASSERT_TRUE(app_->WriteProfileString("SETTING", nullptr, nullptr));
  EXPECT_EQ(app_->GetProfileString("SETTING", "ProxyUser", "gone"), CString("gone"));
}

}  // namespace
