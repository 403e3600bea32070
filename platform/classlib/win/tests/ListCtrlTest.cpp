// List views and image lists: what report-view lists with check boxes, item data
// and tick images rely on.
#include <gtest/gtest.h>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"

namespace {

// Gives each test a fresh report-view list inside a popup parent. The list starts without columns,
// so tests insert their own before using subitems.
class ListCtrls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "列表", WS_POPUP, 0, 0, 400, 300, nullptr,
                                nullptr));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            CRect(0, 0, 400, 300), &parent, 1001));
  }
  void TearDown() override {
    // Destroying the parent destroys the list window with it, so the list needs no call of its
    // own.
    parent.DestroyWindow();
    PumpMessages();
  }
  CWnd parent;
  CListCtrl list;
};

TEST_F(ListCtrls, ReportColumnsKeepTheirTextWidthAndAlignment) {
  struct Col {
    const char* text;
    int format;
    int width;
  } cols[] = {{"股票代码", LVCFMT_LEFT, 60}, {" 股票名称", LVCFMT_RIGHT, 80}, {"最新行情", LVCFMT_CENTER, 75}};
  for (int i = 0; i < 3; i++) EXPECT_EQ(list.InsertColumn(i, cols[i].text, cols[i].format, cols[i].width), i);
  ASSERT_EQ(list.GetColumnCount(), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_STREQ(list.GetColumnText(i), cols[i].text);
    // The first column of a list view is always left-aligned.
    EXPECT_EQ(list.GetColumnFormat(i), i == 0 ? LVCFMT_LEFT : cols[i].format) << i;
    EXPECT_EQ(list.GetColumnWidth(i), cols[i].width) << i;
  }
  EXPECT_TRUE(list.DeleteColumn(1));
  EXPECT_EQ(list.GetColumnCount(), 2);
  EXPECT_STREQ(list.GetColumnText(1), "最新行情");
  // An index past the last column gives -1, which is no valid alignment.
  EXPECT_EQ(list.GetColumnFormat(7), -1);
}

TEST_F(ListCtrls, ItemsCarryTextDataImageAndSelection) {
  list.InsertColumn(0, "帐户", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "金额", LVCFMT_RIGHT, 100);
  // Only the addresses matter: they are three distinct values that show which data belongs to
  // which row.
  int payload[3] = {};
  for (int i = 0; i < 3; i++) {
    CString name;
    name.Format("帐户%d", i);
    // The images alternate 0, 1, 0, so the middle row can be told from its neighbours after the
    // shift below.
    ASSERT_EQ(list.InsertItem(i, name, i % 2), i);
    EXPECT_TRUE(list.SetItemData(i, (DWORD_PTR)&payload[i]));
    EXPECT_TRUE(list.SetItemText(i, 1, "12.50"));
  }
  // Inserting before the first row moves the others down with their data.
  ASSERT_EQ(list.InsertItem(0, "新"), 0);
  ASSERT_EQ(list.GetItemCount(), 4);
  EXPECT_STREQ(list.GetItemText(1, 0), "帐户0");
  EXPECT_EQ(list.GetItemData(1), (DWORD_PTR)&payload[0]);
  EXPECT_EQ(list.GetItemData(3), (DWORD_PTR)&payload[2]);
  // Row 2 is the former row 1, which was inserted with image 1 % 2 = 1.
  EXPECT_EQ(list.GetItemImage(2), 1);
  EXPECT_TRUE(list.SetItemImage(2, 0));
  EXPECT_EQ(list.GetItemImage(2), 0);
  EXPECT_STREQ(list.GetItemText(3, 1), "12.50");
  // Row 9 does not exist. Reading it gives an empty text, zero data and image -1 instead of
  // failing.
  EXPECT_STREQ(list.GetItemText(9, 0), "");
  EXPECT_EQ(list.GetItemData(9), 0u);
  EXPECT_EQ(list.GetItemImage(9), -1);

  // A text longer than the first buffer comes back whole.
  CString longText('x', 1000);
  list.SetItemText(0, 1, longText);
  EXPECT_EQ(list.GetItemText(0, 1).GetLength(), 1000);

  EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
  // The first pair of flags is the new state, the second the mask of bits to change.
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  POSITION_ITEM pos = list.GetFirstSelectedItemPosition();
  ASSERT_NE(pos, nullptr);
  // Returns the row and moves pos on to the next selected one. The list allows a single selection,
  // so pos becomes null.
  EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
  EXPECT_EQ(pos, nullptr);
  // Starting from -1 includes row 0 in the search.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);

  EXPECT_TRUE(list.DeleteItem(0));
  // The selection belongs to the item, so it moves from row 2 to row 1 when row 0 is deleted.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListCtrls, CheckBoxesAndFullRowSelection) {
  list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
            (DWORD)(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
  list.InsertColumn(0, "文件", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "大小", LVCFMT_RIGHT, 120);
  for (int i = 0; i < 3; i++) list.InsertItem(i, "a.dat");
  EXPECT_FALSE(list.GetCheck(1));
  EXPECT_TRUE(list.SetCheck(1));
  EXPECT_TRUE(list.GetCheck(1));
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_TRUE(list.SetCheck(1, FALSE));
  EXPECT_FALSE(list.GetCheck(1));

  // With full-row selection a click on the second column hits the row.
  CRect sub;
  // The point tested below lies 5 pixels right and 2 down from the corner of row 2's second
  // column. Without full-row selection only the first column would answer a hit.
  ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, sub));
  UINT flags = 0;
  EXPECT_EQ(list.HitTest(CPoint(sub.left + 5, sub.top + 2), &flags), 2);
}

TEST_F(ListCtrls, TickImagesComeFromABitmapWithBlackAsTheMask) {
  CImageList images;
  // The bitmap is cut into images 16 pixels wide, and black pixels become the transparent mask.
  ASSERT_TRUE(images.Create(IDB_TEST_TICKS, 16, 1, RGB(0, 0, 0)));
  EXPECT_EQ(images.GetImageCount(), 2);
  // SetImageList returns the list used before, and there was none.
  EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
  EXPECT_EQ(list.GetImageList(LVSIL_SMALL), images.m_hImageList);

  // Drawn on white: the black of image 0 is transparent, image 1 shows its red square.
  CClientDC screen(nullptr);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  // Made compatible with the screen, not with mem: a new memory context holds a monochrome bitmap,
  // and a bitmap compatible with that would have no colours to check.
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 32, 16));
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 32, 16, RGB(255, 255, 255));
  EXPECT_TRUE(images.Draw(&mem, 0, CPoint(0, 0), ILD_TRANSPARENT));
  EXPECT_TRUE(images.Draw(&mem, 1, CPoint(16, 0), ILD_TRANSPARENT));
  // Image 0 fills x 0 to 15 and image 1 x 16 to 31. The first two checks read their centres; the
  // third reads a corner of image 1 outside the square, where the white shows through.
  EXPECT_EQ(mem.GetPixel(8, 8), RGB(255, 255, 255));
  EXPECT_EQ(mem.GetPixel(16 + 8, 8), RGB(255, 0, 0));
  EXPECT_EQ(mem.GetPixel(16 + 1, 1), RGB(255, 255, 255));
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
  // first.
  mem.SelectObject(old);
  // A list view destroys its image lists along with itself unless they are shared. Taking this one
  // off leaves it to the local object, which goes away before the list does.
  list.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace
