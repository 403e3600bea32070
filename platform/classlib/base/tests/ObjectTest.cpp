/*
 * Checks run-time class information, exceptions thrown by pointer and typed object collections. A
 * small class tree, CObject to CShape to CBox to CCube with CLine as a side branch under CShape,
 * uses the three declaration macros, so the tests can tell apart classes that are only
 * identifiable, creatable, or also serializable. The exception tests follow ownership: a plain
 * catch has to delete what it caught, while the macro handlers do it themselves unless they
 * rethrow.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/classlib/base/ClassLib.h"

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
class CBox : public CShape {
  DECLARE_DYNCREATE(CBox)
 public:
  // Set by the constructor, so reading 4 from a CreateObject result shows that the constructor
  // ran.
  int m_nSides = 4;
};
class CCube : public CBox {
  DECLARE_SERIAL(CCube)
};
class CLine : public CShape {
  DECLARE_DYNAMIC(CLine)
};

// Each line names the direct base, which builds the chain that IsKindOf walks; CCube's last
// argument is its schema number.
IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CBox, CShape)
IMPLEMENT_SERIAL(CCube, CBox, 1)
IMPLEMENT_DYNAMIC(CLine, CShape)

}  // namespace

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain) {
  CCube cube;
  // Asked through a base pointer, so the answers have to come from the object's virtual class and
  // not from the declared type.
  const CObject* obj = &cube;
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCube)));
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CBox)));
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CLine)));
  CBox box;
  // Kinship runs upwards only: a CCube is a CBox, but a CBox is no CCube.
  EXPECT_FALSE(box.IsKindOf(RUNTIME_CLASS(CCube)));
  EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, "CCube");
  EXPECT_EQ(obj->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CBox));
  EXPECT_TRUE(cube.IsSerializable());
  EXPECT_FALSE(box.IsSerializable());
}

TEST(RuntimeClass, CreateObjectOnlyForCreatableClasses) {
  // The caller owns the new object, hence the delete below.
  CObject* made = RUNTIME_CLASS(CBox)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CBox));
  EXPECT_EQ(static_cast<CBox*>(made)->m_nSides, 4);
  delete made;
  CObject* cube = RUNTIME_CLASS(CCube)->CreateObject();
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->IsKindOf(RUNTIME_CLASS(CCube)));
  delete cube;
  // A class declared without creation support yields null.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CCube"), RUNTIME_CLASS(CCube));
  EXPECT_EQ(CRuntimeClass::FromName("CStringList"), RUNTIME_CLASS(CStringList));
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(RuntimeClass, CheckedDownCasts) {
  CCube cube;
  CLine line;
  CObject* a = &cube;
  CObject* b = &line;
  // A derived object passes the check, as CCube does for CBox; an unrelated class gives null.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, a), &cube);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, b), nullptr);
  CObject* none = NULL;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, none), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CShape, b), &line);
}

TEST(RuntimeClass, LibraryClassesCarryTheirClass) {
  CStringList list;
  CDWordArray dwords;
  CFileException fe;
  EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CStringList)));
  EXPECT_TRUE(dwords.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_TRUE(fe.IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_FALSE(fe.IsKindOf(RUNTIME_CLASS(CArchiveException)));
  CObject* made = RUNTIME_CLASS(CStringArray)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CStringArray)));
  delete made;
}

TEST(Exceptions, CaughtByPointerWithCauseAndMessage) {
  try {
    AfxThrowFileException(CFileException::fileNotFound, 2, "C:\\nowhere.dat");
    FAIL() << "not thrown";
  } catch (CException* e) {
    // Caught as the base class, so the cause, system error and file name need a checked downcast
    // first.
    CFileException* fe = DYNAMIC_DOWNCAST(CFileException, e);
    ASSERT_NE(fe, nullptr);
    EXPECT_EQ(fe->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(fe->m_lOsError, 2);
    EXPECT_EQ(fe->m_strFileName, "C:\\nowhere.dat");
    char text[256];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "nowhere.dat"), nullptr);
    // Three bytes of text fit beside the terminator; an odd length would mean half a two-byte
    // character was kept.
    char tiny[4];
    EXPECT_TRUE(e->GetErrorMessage(tiny, sizeof tiny));  // cut to fit, never cut in a character
    EXPECT_LT(std::strlen(tiny), sizeof tiny);
    EXPECT_EQ(std::strlen(tiny) % 2, 0u);
    e->Delete();
  }
  try {
    AfxThrowArchiveException(CArchiveException::endOfFile);
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    EXPECT_FALSE(e->GetErrorMessage().IsEmpty());
    e->Delete();
  }
}

// Leaks would show under the native build's leak checker.
TEST(Exceptions, TryCatchMacrosDeleteUnlessRethrown) {
  // Counts the handlers reached: 1 after the AND_CATCH, 2 after the outer catch.
  int handled = 0;
  TRY {
    AfxThrowMemoryException();
  }
  CATCH(CFileException, e) {
    (void)e;
    ADD_FAILURE() << "wrong handler";
  }
  AND_CATCH(CMemoryException, e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    ++handled;
  }
  END_CATCH
  EXPECT_EQ(handled, 1);

  try {
    TRY {
      AfxThrowResourceException();
    }
    CATCH_ALL(e) {
      (void)e;
      // Throws the same object on, so the macros must leave it alive; the outer catch reads it as
      // a CResourceException and deletes it.
      THROW_LAST();
    }
    END_CATCH_ALL
  } catch (CResourceException* e) {
    ++handled;
    e->Delete();
  }
  EXPECT_EQ(handled, 2);
}

TEST(RuntimeClass, TypedObjectCollections) {
  // Both objects live on the stack: the collections hold plain pointers and do not delete their
  // elements.
  CBox box;
  CLine line;
  CTypedPtrArray<CObArray, CShape*> shapes;
  shapes.Add(&box);
  shapes.Add(&line);
  EXPECT_EQ(shapes[1], &line);
  EXPECT_TRUE(shapes.GetAt(0)->IsKindOf(RUNTIME_CLASS(CBox)));
  CTypedPtrList<CObList, CShape*> list;
  // The list is now box, line, so RemoveTail hands back the line and one element stays.
  list.AddTail(&line);
  list.AddHead(&box);
  EXPECT_EQ(list.GetHead(), &box);
  EXPECT_EQ(list.RemoveTail(), &line);
  EXPECT_EQ(list.GetCount(), 1);
}
