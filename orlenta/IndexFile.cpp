/*
 * Splits index entries into fields and turns the names in them into local paths. SplitFileEntry
 * passes the position returned by each NextToken call to the next one, and MapEntryPaths checks a
 * name part by part before it builds the two paths. The scans for tokens, slashes and folder parts
 * step over GBK pairs, because a second byte can have the code of "\".
 */
#include "orlenta/IndexFile.h"

#include <cstring>

#include "orlenta/BoundedText.h"
#include "orlenta/Checksum.h"

namespace {

const char kDefaultDelimiters[] = " \t\n";

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The returned position never passes the terminating zero, so calls on a used-up text keep giving
// empty tokens. Adjacent delimiters also give one: "a,,b" splits at "," into "a", "" and "b".
const char* Scan(const char* input, char* out, size_t outSize, const char* delimiters, bool quotes) {
  if (delimiters == nullptr) delimiters = kDefaultDelimiters;
  std::string token;
  const char* p = input;
  bool quoted = false;
  while (*p) {
    unsigned char c = (unsigned char)*p;
    if (IsGbkLead(c) && p[1] != '\0') {
      token.append(p, 2);
      p += 2;
      continue;
    }
    if (quotes && c == '"') {
      quoted = !quoted;
      ++p;
      continue;
    }
    // c is not zero inside the loop; strchr would otherwise match the end of the delimiter list.
    if (!quoted && std::strchr(delimiters, c) != nullptr) {
      ++p;
      break;
    }
    token.push_back((char)c);
    ++p;
  }
  // Trimming precedes the cut, so leading blanks take no room in out. It also removes blanks that
  // stood inside quotes at either end.
  size_t begin = 0, end = token.size();
  while (begin < end && IsTrimmed(token[begin])) ++begin;
  while (end > begin && IsTrimmed(token[end - 1])) --end;
  if (outSize > 0) {
    size_t n = GbkCutLength(token.data() + begin, end - begin, outSize - 1);
    std::memcpy(out, token.data() + begin, n);
    out[n] = '\0';
  }
  return p;
}

// The position just past the first "/" (or "\"), stepping over two-byte characters.
int AfterFirstSlash(const CString& name) {
  for (int i = 0; i < name.GetLength(); ++i) {
    unsigned char c = (unsigned char)name[i];
    if (IsGbkLead(c) && i + 1 < name.GetLength()) {
      ++i;
      continue;
    }
    if (c == '/' || c == '\\') return i + 1;
  }
  return -1;
}

// A component Windows would resolve to a parent or drop (dots and blanks only).
bool IsDotsOnly(const std::string& part) {
  // A single dot stays in the same folder and is allowed. An empty part falls through to true, so
  // "a//b" is refused.
  if (part == ".") return false;
  for (char c : part)
    if (c != '.' && c != ' ') return false;
  return true;
}

}  // namespace

const char* NextToken(const char* input, char* out, size_t outSize, const char* delimiters) {
  return Scan(input, out, outSize, delimiters, false);
}

const char* NextTokenQuoted(const char* input, char* out, size_t outSize, const char* delimiters) {
  return Scan(input, out, outSize, delimiters, true);
}

FileEntry SplitFileEntry(const char* text) {
  char field[kMaxPathChars + 1];
  FileEntry entry;
  const char* p = NextToken(text, field, sizeof(field), ",");
  entry.name = field;
  // The last three fields keep at most 31 bytes each. Missing ones come out empty: "a/x.dll,10"
  // has no checksum and no extra.
  p = NextToken(p, field, 32, ",");
  entry.size = field;
  p = NextToken(p, field, 32, ",");
  entry.checksum = field;
  NextToken(p, field, 32, ",");
  entry.extra = field;
  return entry;
}

bool IndexChecksumMatches(const std::string& wholeFile, const char* declared) {
  size_t start = wholeFile.find("[UPDATE]");
  uint32_t crc;
  if (start == std::string::npos) {
    crc = Crc32(wholeFile.data(), wholeFile.size());
    const char zero = 0;
    // Passing crc on continues the sum as if the zero byte stood at the end of the file.
    crc = Crc32(&zero, 1, crc);
  } else {
    crc = Crc32(wholeFile.data() + start, wholeFile.size() - start);
  }
  return ChecksumText(crc).Compare(declared) == 0;
}

std::string PathIdentity(const CString& path) {
  CString key = path;
  key.Replace('\\', '/');
  key.MakeLower();
  return key.str();
}

// With the prefix "x/", both "a/b.ini" and "b.ini" give "x/b.ini".
CString JoinAfterFirstSlash(const CString& name, const char* prefix) {
  int after = AfterFirstSlash(name);
  return CString(prefix) + (after < 0 ? name : name.Mid(after));
}

// "app/bin/x.dll" gives "../bin/x.dll" and "UPGRADE/bin/x.dll". A refusal sets reason and leaves
// both paths unassigned.
bool MapEntryPaths(const CString& name, CString& installed, CString& staged, CString& reason) {
  int after = AfterFirstSlash(name);
  if (after < 0) {
    reason = "文件名中没有“/”";
    return false;
  }
  std::string rest = name.Mid(after).str();
  if (rest.empty()) {
    reason = "文件名为空";
    return false;
  }
  // The 8 bytes held back are the length of "UPGRADE/", so the staged path stays within
  // kMaxPathChars.
  if (rest.size() > (size_t)kMaxPathChars - 8) {
    reason = "文件名过长";
    return false;
  }
  if (rest[0] == '/' || rest[0] == '\\') {
    reason = "不能使用绝对路径";
    return false;
  }
  std::string part;
  for (size_t i = 0; i <= rest.size(); ++i) {
    // A separator is supplied past the end so that the last part is tested too; "bin/" is refused
    // because its last part is empty.
    unsigned char c = i < rest.size() ? (unsigned char)rest[i] : '/';
    if (IsGbkLead(c) && i + 1 < rest.size()) {
      part.append(rest, i, 2);
      ++i;
      continue;
    }
    if (c == ':') {
      reason = "不能使用盘符";
      return false;
    }
    if (c < 0x20) {
      reason = "文件名含有控制字符";
      return false;
    }
    if (c == '/' || c == '\\') {
      if (IsDotsOnly(part)) {
        reason = part.empty() ? "文件名为空" : "不能使用“..”";
        return false;
      }
      part.clear();
      continue;
    }
    part.push_back((char)c);
  }
  installed = CString("../") + CString(rest);
  staged = CString("UPGRADE/") + CString(rest);
  return true;
}

// "YYYY" must go before "YY", which would match twice inside it. For 5 March 2024, "kYYMMDD"
// becomes "k240305". The remainders keep non-negative numbers to their width.
void ExpandDateMacros(CString& text, int year, int month, int day) {
  char buf[8];
  std::snprintf(buf, sizeof(buf), "%04d", year % 10000);
  text.Replace("YYYY", buf);
  std::snprintf(buf, sizeof(buf), "%02d", year % 100);
  text.Replace("YY", buf);
  std::snprintf(buf, sizeof(buf), "%02d", month % 100);
  text.Replace("MM", buf);
  std::snprintf(buf, sizeof(buf), "%02d", day % 100);
  text.Replace("DD", buf);
  text = text.Left((int)GbkCutLength(text, (size_t)text.GetLength(), 255));
}

CString DirOfPath(const CString& path) {
  // Without a separator -1 becomes a length of 0 below.
  int cut = -1;
  for (int i = 0; i < path.GetLength(); ++i) {
    unsigned char c = (unsigned char)path[i];
    if (IsGbkLead(c) && i + 1 < path.GetLength()) {
      ++i;
      continue;
    }
    if (c == '/' || c == '\\') cut = i;
  }
  return path.Left(cut + 1);
}

CString FileNameOfPath(const CString& path, bool withExtension) {
  CString name = path.Mid(DirOfPath(path).GetLength());
  if (!withExtension) {
    // The first dot counts: "kv.20.ini" becomes "kv". GBK second bytes start at 0x40, so this
    // plain search cannot hit one.
    int dot = name.Find('.');
    if (dot >= 0) name = name.Left(dot);
  }
  return name;
}
