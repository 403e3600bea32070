// The code picker's close box: blue, framed in white, with a white cross.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CFramedStatic : public CStatic {
 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  // A press closes the dialog it sits on, without a choice.
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  DECLARE_MESSAGE_MAP()
};
