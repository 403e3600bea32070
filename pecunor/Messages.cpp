/*
 * Defines the shared message-box titles; the header's extern declarations give these const arrays
 * external linkage.
 */
#include "pecunor/Messages.h"

const char kTitleHint[] = "提示";
const char kTitleError[] = "错误";
const char kTitleWarning[] = "警告";
const char kTitleConfirm[] = "确认";
const char kTitleResult[] = "结果";
const char kTitleFailure[] = "Error";
