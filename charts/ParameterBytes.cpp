/*
 * Runs an indicator's own Serialize against a byte string in place of a file on disk. Saving and
 * loading both wrap the string in a CBytesFile and put a CArchive on top, so the bytes have the
 * layout Serialize gives them.
 */
#include "charts/ParameterBytes.h"

#include <cstring>

namespace {

// A file in memory for the archive to write to and read from.
class CBytesFile : public CFile {
 public:
  explicit CBytesFile(std::string* bytes) : m_bytes(bytes) {}
  UINT Read(void* lpBuf, UINT nCount) override {
    const size_t left = m_bytes->size() - m_position;
    // A read past the end is cut short, not refused; the archive sees the missing bytes and
    // throws.
    const size_t n = nCount < left ? nCount : left;
    std::memcpy(lpBuf, m_bytes->data() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
  }
  void Write(const void* lpBuf, UINT nCount) override {
    m_bytes->append(static_cast<const char*>(lpBuf), nCount);
    m_position = m_bytes->size();
  }
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override {
    LONGLONG base = nFrom == begin ? 0 : nFrom == end ? static_cast<LONGLONG>(m_bytes->size())
                                                       : static_cast<LONGLONG>(m_position);
    LONGLONG at = base + lOff;
    if (at < 0) at = 0;
    if (at > static_cast<LONGLONG>(m_bytes->size())) at = static_cast<LONGLONG>(m_bytes->size());
    m_position = static_cast<size_t>(at);
    return m_position;
  }
  ULONGLONG GetLength() const override { return m_bytes->size(); }
  ULONGLONG GetPosition() const override { return m_position; }
  void Flush() override {}
  void Close() override {}
  void Abort() override {}
  BOOL IsOpen() const override { return TRUE; }

 private:
  std::string* m_bytes;
  size_t m_position = 0;
};

}  // namespace

std::string SaveParameterBytes(CIndicator& indicator) {
  std::string bytes;
  CBytesFile file(&bytes);
  CArchive ar(&file, CArchive::store);
  indicator.Serialize(ar);
  // Closing flushes the archive's buffer into the string, so it must come before the return.
  ar.Close();
  return bytes;
}

void LoadParameterBytes(CIndicator& indicator, const std::string& bytes) {
  // CBytesFile needs a string it may write to, hence the copy.
  std::string copy(bytes);
  CBytesFile file(&copy);
  CArchive ar(&file, CArchive::load);
  try {
    indicator.Serialize(ar);
  } catch (CException* e) {
    // Exceptions caught by pointer are freed through Delete. Values read before the throw stay in
    // the indicator.
    e->Delete();
  }
}
