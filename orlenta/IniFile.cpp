/*
 * Holds a file as a vector of lines without their line ends, edits that vector in place and joins
 * it back with CR LF. No table of sections or keys is kept: each lookup scans the lines anew, so
 * an index is good only until the next insertion or erasure. Save refuses to write until Open has
 * succeeded, and SetText alone does not change that, so lines set that way stay in memory. Save
 * builds the whole text first and swaps it in through a sibling file.
 */
#include "orlenta/IniFile.h"

#include <cstring>
#include <string>

#include "orlenta/FileOps.h"
#include "platform/classlib/base/File.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// [begin, end) with blanks and tabs dropped from both ends.
void Trim(const char*& begin, const char*& end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Both sides are trimmed first, so "[ Server ]" matches "server". Equal lengths are checked before
// the loop, which lets it advance n without testing nEnd.
bool SameName(const char* begin, const char* end, const char* name) {
  const char* n = name;
  const char* nEnd = name + std::strlen(name);
  Trim(n, nEnd);
  Trim(begin, end);
  if (end - begin != nEnd - n) return false;
  for (; begin < end; ++begin, ++n)
    if (Lower(*begin) != Lower(*n)) return false;
  return true;
}

bool IsComment(const CString& line) { return *SkipBlanks(line) == ';'; }
bool IsHeader(const CString& line) { return *SkipBlanks(line) == '['; }

// A header without "]" names no section and matches nothing here, yet IsHeader still accepts it,
// so it ends the section above it.
bool IsHeaderOf(const CString& line, const char* section) {
  const char* p = SkipBlanks(line);
  if (*p != '[') return false;
  const char* close = std::strchr(p + 1, ']');
  if (close == nullptr) return false;
  return SameName(p + 1, close, section);
}

// Comments and headers are refused before "=" is looked for; otherwise "[a=b]" would pass for a
// key line.
bool IsKeyOf(const CString& line, const char* key) {
  const char* p = SkipBlanks(line);
  if (*p == ';' || *p == '[') return false;
  const char* eq = std::strchr(p, '=');
  return eq != nullptr && SameName(p, eq, key);
}

CString KeyLine(const char* key, const char* value) {
  std::string line(key);
  line += '=';
  line += value;
  return CString(line.c_str(), (int)line.size());
}

}  // namespace

CIniFile::~CIniFile() {
  if (m_bOpened && !m_bSaved) Save();
}

BOOL CIniFile::Open(const char* path) {
  m_strFileName = path;
  m_lines.clear();
  // Both flags fall before the first early return: after a failed Open, Save refuses and the
  // destructor writes nothing.
  m_bOpened = m_bSaved = FALSE;
  if (IsDirectory(path) || IsReadOnlyFile(path)) return FALSE;
  CFile file;
  // Asking for write access as well makes a file that cannot be written fail here, before edits
  // are made, and not in Save. Binary mode leaves the CR bytes for SetText to strip.
  if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
  std::string text;
  try {
    char buf[1 << 14];
    for (;;) {
      UINT n = file.Read(buf, sizeof(buf));
      if (n == 0) break;
      text.append(buf, n);
    }
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
  SetText(text);
  m_bOpened = TRUE;
  return TRUE;
}

void CIniFile::SetText(const std::string& text) {
  m_lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string::npos ? text.size() : lf;
    // For "a=1\r\nb=2" the first LF is at 4 and the CR at 3, so the line is bytes 0 to 2 and the
    // next starts at 5. The test end > start keeps an empty line from looking at the byte before
    // it. A final LF adds no empty line.
    size_t lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
    m_lines.emplace_back(text.data() + start, (int)(lineEnd - start));
    start = lf == std::string::npos ? text.size() : lf + 1;
  }
}

std::string CIniFile::Text() const {
  std::string text;
  size_t size = 0;
  for (const CString& line : m_lines) size += (size_t)line.GetLength() + 2;
  text.reserve(size);
  for (const CString& line : m_lines) {
    text.append((const char*)line, (size_t)line.GetLength());
    text += "\r\n";
  }
  return text;
}

BOOL CIniFile::Save() {
  if (!m_bOpened) return FALSE;
  // Set before the attempt, so the destructor does not repeat a save that failed.
  m_bSaved = TRUE;
  CString temp = m_strFileName + ".tmp~";
  std::string text = Text();
  {
    CFile file;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
      return FALSE;
    try {
      if (!text.empty()) file.Write(text.data(), (UINT)text.size());
      file.Close();
    } catch (CFileException* e) {
      e->Delete();
      // The handle is let go before RemoveFile, since the file was opened for exclusive use.
      file.Abort();
      RemoveFile(temp);
      return FALSE;
    }
  }
  if (!ReplaceFileWith(temp, m_strFileName)) {
    RemoveFile(temp);
    return FALSE;
  }
  return TRUE;
}

int CIniFile::FindHeader(const char* section, int from) const {
  for (int i = from; i < (int)m_lines.size(); ++i)
    if (IsHeaderOf(m_lines[(size_t)i], section)) return i;
  return -1;
}

int CIniFile::FindKey(const char* section, const char* key) const {
  int header = FindHeader(section);
  if (header < 0) return -1;
  for (int i = header + 1; i < (int)m_lines.size(); ++i) {
    const CString& line = m_lines[(size_t)i];
    if (IsComment(line)) continue;
    if (IsHeader(line)) break;
    if (IsKeyOf(line, key)) return i;
  }
  return -2;
}

BOOL CIniFile::GetValue(const char* section, const char* key, CString& value) const {
  int at = FindKey(section, key);
  // Covers both -1 and -2.
  if (at < 0) return FALSE;
  const CString& line = m_lines[(size_t)at];
  // FindKey returned a line with "=", so Find cannot fail. "Port = 21" gives " 21", and "a=b=c"
  // gives "b=c".
  value = line.Mid(line.Find('=') + 1);
  return TRUE;
}

BOOL CIniFile::DeleteKey(const char* section, const char* key) {
  int at = FindKey(section, key);
  if (at < 0) return FALSE;
  m_lines.erase(m_lines.begin() + at);
  return TRUE;
}

BOOL CIniFile::DeleteSection(const char* section) {
  BOOL found = FALSE;
  // After the erasure the line that followed the section sits at index header, so the search
  // resumes there and a second section of the same name directly below is still found.
  for (int header = FindHeader(section); header >= 0; header = FindHeader(section, header)) {
    int end = header + 1;
    while (end < (int)m_lines.size() && !IsHeader(m_lines[(size_t)end])) ++end;
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
    found = TRUE;
  }
  return found;
}

BOOL CIniFile::SetValue(const char* section, const char* key, const char* value) {
  int header = FindHeader(section);
  if (header < 0) {
    std::string head = "[";
    head += section;
    head += "]";
    m_lines.emplace_back(head.c_str(), (int)head.size());
    m_lines.push_back(KeyLine(key, value));
    return TRUE;
  }
  // When the loop ends without a match, i is the insertion point. With "[A]", "x=1", "[B]", a new
  // key for A stops at i = 2 and goes in above "[B]"; a blank line before "[B]" would stay above
  // the new key.
  int i = header + 1;
  for (; i < (int)m_lines.size(); ++i) {
    const CString& line = m_lines[(size_t)i];
    if (IsComment(line)) continue;
    if (IsHeader(line)) break;
    if (IsKeyOf(line, key)) {
      // The whole line is rebuilt: " Port = 21" set with "port" and "80" becomes "port=80".
      m_lines[(size_t)i] = KeyLine(key, value);
      return TRUE;
    }
  }
  // Before the next header, or at the end of the file.
  m_lines.insert(m_lines.begin() + i, KeyLine(key, value));
  return TRUE;
}
