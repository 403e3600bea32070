// Tree views: items with texts, data and images, expanding, and the selection
// notifications through the parent's message map, which may refuse a change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/classlib/win/tests/TestResources.h"
#include "platform/classlib/win/tests/TestSupport.h"

namespace {

// The control is created with this id and the message map filters on it; if the two differed, the
// parent's handlers would not run.
constexpr UINT kTreeId = 1201;

// A parent that refuses every selection change while `refuse` holds and records
// the data of the items the notifications name.
class CTreeParent : public CWnd {
 public:
  BOOL refuse = FALSE;
  std::vector<DWORD_PTR> changing, changed;
  // Must be set before a selection changes, since OnSelChanging reads the item's data through it.
  CTreeCtrl* tree = nullptr;

 protected:
  void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult) {
    NMTREEVIEWA* nm = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    // Recorded before the answer is given, so a refused change still leaves an entry. A nonzero
    // result makes the control drop the change.
    changing.push_back(tree->GetItemData(nm->itemNew.hItem));
    *pResult = refuse;
  }
  void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    NMTREEVIEWA* nm = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    // Takes the data carried by the notification itself, where OnSelChanging asks the tree, so
    // both ways of reaching it are exercised.
    changed.push_back(nm->itemNew.lParam);
    *pResult = 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeParent, CWnd)
  ON_NOTIFY(TVN_SELCHANGINGA, kTreeId, OnSelChanging)
  ON_NOTIFY(TVN_SELCHANGEDA, kTreeId, OnSelChanged)
END_MESSAGE_MAP()

class TreeCtrls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "树", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_SHOWSELALWAYS,
                            CRect(0, 0, 300, 300), &parent, kTreeId));
    parent.tree = &tree;
  }
  void TearDown() override {
    // Destroying the parent destroys the tree control with it; the pump then clears messages still
    // queued.
    parent.DestroyWindow();
    PumpMessages();
  }
  CTreeParent parent;
  CTreeCtrl tree;
};

TEST_F(TreeCtrls, ItemsKeepTheirTextsDataImagesAndOrder) {
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_TEST_TICKS, 16, 1, RGB(0, 0, 0)));
  tree.SetImageList(&images);
  EXPECT_EQ(tree.GetImageList(), images.m_hImageList);
  HTREEITEM a = tree.InsertItem("趋向指标", 0, 0);
  HTREEITEM a1 = tree.InsertItem("移动平均线MA", 1, 1, a);
  HTREEITEM a2 = tree.InsertItem("平滑异同移动平均线MACD", 1, 1, a);
  HTREEITEM b = tree.InsertItem("摆动指标", 0, 0);
  ASSERT_TRUE(a && a1 && a2 && b);
  EXPECT_TRUE(tree.SetItemData(a1, 1));
  EXPECT_TRUE(tree.SetItemData(a2, 3));
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(tree.GetRootItem(), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetNextSiblingItem(b), nullptr);
  EXPECT_EQ(tree.GetChildItem(a), a1);
  EXPECT_EQ(tree.GetNextSiblingItem(a1), a2);
  EXPECT_EQ(tree.GetParentItem(a2), a);
  EXPECT_STREQ(tree.GetItemText(a2), "平滑异同移动平均线MACD");
  // No data was set for this item, so it reads as 0.
  EXPECT_EQ(tree.GetItemData(a), 0u);
  EXPECT_EQ(tree.GetItemData(a2), 3u);
  int image = -1, selected = -1;
  ASSERT_TRUE(tree.GetItemImage(a1, image, selected));
  EXPECT_EQ(image, 1);
  EXPECT_EQ(selected, 1);
  // A text longer than the first buffer comes back whole.
  CString longText;
  for (int i = 0; i < 100; ++i) longText += "指标";
  HTREEITEM c = tree.InsertItem(longText, b);
  EXPECT_STREQ(tree.GetItemText(c), longText);
  EXPECT_EQ(tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  EXPECT_TRUE(tree.Expand(a, TVE_EXPAND));
  EXPECT_NE(tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  // Deleting a parent item takes its children along: five items with c, less b and c, leaves 3.
  EXPECT_TRUE(tree.DeleteItem(b));
  EXPECT_EQ(tree.GetCount(), 3u);
  // The image list is a local and dies before the fixture's tree, so the tree must let go of it
  // first.
  tree.SetImageList(nullptr);
}

TEST_F(TreeCtrls, TheParentSeesAndMayRefuseSelectionChanges) {
  HTREEITEM root = tree.InsertItem("根");
  HTREEITEM x = tree.InsertItem("甲", root);
  HTREEITEM y = tree.InsertItem("乙", root);
  tree.SetItemData(x, 10);
  tree.SetItemData(y, 20);
  tree.Expand(root, TVE_EXPAND);
  EXPECT_TRUE(tree.SelectItem(x));
  EXPECT_EQ(tree.GetSelectedItem(), x);
  // Nothing was selected before, so selecting x sends one pair of notifications, each with x's
  // data.
  ASSERT_EQ(parent.changing, (std::vector<DWORD_PTR>{10}));
  EXPECT_EQ(parent.changed, (std::vector<DWORD_PTR>{10}));

  parent.refuse = TRUE;
  // The refusal shows in three places: SelectItem fails, x stays selected, and 20 reaches changing
  // but not changed.
  EXPECT_FALSE(tree.SelectItem(y));
  EXPECT_EQ(tree.GetSelectedItem(), x);
  EXPECT_EQ(parent.changing, (std::vector<DWORD_PTR>{10, 20}));
  EXPECT_EQ(parent.changed, (std::vector<DWORD_PTR>{10}));

  // A click on an item goes through the same notifications.
  parent.refuse = FALSE;
  // The parent was created without WS_VISIBLE; this shows it without making it the active window.
  parent.ShowWindow(SW_SHOWNOACTIVATE);
  CRect rc;
  // TRUE asks for the rectangle of the text alone, so its centre is on the label and not on the
  // indent or the button.
  ASSERT_TRUE(tree.GetItemRect(y, &rc, TRUE));
  EXPECT_EQ(tree.HitTest(rc.CenterPoint()), y);
  // Both in the queue: the control follows the button until it comes up.
  ::PostMessageA(tree.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  ::PostMessageA(tree.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  PumpMessages();
  EXPECT_EQ(tree.GetSelectedItem(), y);
  EXPECT_EQ(parent.changed, (std::vector<DWORD_PTR>{10, 20}));
}

}  // namespace
