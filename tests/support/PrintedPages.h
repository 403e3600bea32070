// What a print job put on paper, read back from the enhanced metafile that the
// class library's test mode records a job into: the marks of the job and of
// each page, and the texts drawn on each page with their reference points.
// Header only, so every window test can use it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/classlib/win/Print.h"

namespace zolttest {

struct PrintedText {
  int x = 0, y = 0;  // the reference point, in the page's logical units
  std::string text;  // GBK, as the program drew it
};

struct PrintedPage {
  std::vector<PrintedText> texts;
  // True when some text of the page contains needle.
  bool Has(const std::string& needle) const {
    for (const PrintedText& t : texts)
      if (t.text.find(needle) != std::string::npos) return true;
    return false;
  }
  // True when some text of the page is exactly text.
  bool HasText(const std::string& text) const {
    for (const PrintedText& t : texts)
      if (t.text == text) return true;
    return false;
  }
};

struct PrintedJob {
  bool read = false;  // the file was there and is a metafile
  bool started = false, ended = false, aborted = false;
  std::string docName;
  std::vector<PrintedPage> pages;
};

namespace printed_detail {

inline uint32_t U32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
inline int32_t I32(const BYTE* p) { return (int32_t)U32(p); }

// The text of an EMR_EXTTEXTOUTA or EMR_EXTTEXTOUTW record; false when the
// record's fields point outside it.
inline bool ReadText(const BYTE* rec, uint32_t size, PrintedText* out) {
  const uint32_t kText = 36;  // EMRTEXT after the record type, size, bounds, mode and scales
  if (size < kText + 40) return false;
  const BYTE* t = rec + kText;
  out->x = I32(t + 0);
  out->y = I32(t + 4);
  uint32_t chars = U32(t + 8), offset = U32(t + 12);
  bool wide = U32(rec) == EMR_EXTTEXTOUTW;
  uint32_t bytes = chars * (wide ? 2 : 1);
  if (offset > size || bytes > size - offset) return false;
  if (!wide) {
    out->text.assign((const char*)rec + offset, chars);
    return true;
  }
  std::vector<WCHAR> w(chars);
  std::memcpy(w.data(), rec + offset, bytes);
  int n = ::WideCharToMultiByte(936, 0, w.data(), (int)chars, nullptr, 0, nullptr, nullptr);
  out->text.assign(n > 0 ? n : 0, '\0');
  if (n > 0) ::WideCharToMultiByte(936, 0, w.data(), (int)chars, &out->text[0], n, nullptr, nullptr);
  return true;
}

// Calls onText for each text record and onComment for each comment, in order.
template <typename OnText, typename OnComment>
inline bool WalkRecords(const std::vector<BYTE>& bits, OnText onText, OnComment onComment) {
  size_t at = 0;
  while (at + 8 <= bits.size()) {
    const BYTE* rec = bits.data() + at;
    uint32_t type = U32(rec), size = U32(rec + 4);
    if (size < 8 || size % 4 != 0 || size > bits.size() - at) return false;
    if (type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW) {
      PrintedText text;
      if (ReadText(rec, size, &text)) onText(text);
    } else if (type == EMR_GDICOMMENT && size >= 12) {
      uint32_t count = U32(rec + 8);
      if (count <= size - 12) onComment(std::string((const char*)rec + 12, count));
    }
    if (type == EMR_EOF) break;
    at += size;
  }
  return true;
}

inline std::vector<BYTE> Bits(HENHMETAFILE h) {
  std::vector<BYTE> bits(h != nullptr ? ::GetEnhMetaFileBits(h, 0, nullptr) : 0);
  if (!bits.empty()) ::GetEnhMetaFileBits(h, (UINT)bits.size(), bits.data());
  return bits;
}

inline bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

}  // namespace printed_detail

// The texts of one metafile, in drawing order.
inline std::vector<PrintedText> ReadMetafileTexts(HENHMETAFILE h) {
  std::vector<PrintedText> texts;
  printed_detail::WalkRecords(printed_detail::Bits(h), [&](const PrintedText& t) { texts.push_back(t); },
                              [](const std::string&) {});
  return texts;
}

// The job recorded in a test metafile file; texts outside a page are dropped.
inline PrintedJob ReadPrintedJob(const char* emfPath) {
  PrintedJob job;
  HENHMETAFILE h = ::GetEnhMetaFileA(emfPath);
  if (h == nullptr) return job;
  std::vector<BYTE> bits = printed_detail::Bits(h);
  ::DeleteEnhMetaFile(h);
  bool inPage = false;
  job.read = printed_detail::WalkRecords(
      bits,
      [&](const PrintedText& t) {
        if (inPage) job.pages.back().texts.push_back(t);
      },
      [&](const std::string& c) {
        using printed_detail::StartsWith;
        if (StartsWith(c, kPrintMarkStartDoc)) {
          job.started = true;
          job.docName = c.substr(strlen(kPrintMarkStartDoc));
        } else if (c == kPrintMarkStartPage) {
          job.pages.emplace_back();
          inPage = true;
        } else if (c == kPrintMarkEndPage) {
          inPage = false;
        } else if (c == kPrintMarkEndDoc) {
          job.ended = true;
        } else if (c == kPrintMarkAbortDoc) {
          job.aborted = true;
        }
      });
  return job;
}

}  // namespace zolttest
