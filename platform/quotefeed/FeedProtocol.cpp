/*
 * Turns frames into bytes for the quote link and cuts a received byte stream back into frames.
 * Each received chunk goes to Feed, after which Next is called until it returns false. Both work
 * on one buffer, a read offset and a broken flag that is never cleared, so a decoder that has met
 * a bad header stays unusable.
 */
#include "platform/quotefeed/FeedProtocol.h"

#include "platform/quotefeed/FeedWire.h"

namespace feedproto {

using namespace feedwire;

// Only the low 16 bits of type and code are sent. The caller keeps each part within kMaxPart,
// because the decoder refuses larger ones.
std::vector<uint8_t> EncodeFrame(const Frame& f) {
  std::vector<uint8_t> b(kHeaderSize + f.w.size() + f.l.size());
  PutU32(b.data(), 0, kMagic);
  PutU16(b.data(), 4, f.type);
  PutU16(b.data(), 6, f.code);
  PutU32(b.data(), 8, (uint32_t)f.w.size());
  PutU32(b.data(), 12, (uint32_t)f.l.size());
  PutI32(b.data(), 16, f.wValue);
  PutI32(b.data(), 20, f.lValue);
  if (!f.w.empty()) std::memcpy(b.data() + kHeaderSize, f.w.data(), f.w.size());
  if (!f.l.empty()) std::memcpy(b.data() + kHeaderSize + f.w.size(), f.l.data(), f.l.size());
  return b;
}

bool FrameDecoder::Feed(const uint8_t* data, size_t size) {
  if (m_broken) return false;
  // Drop what has been consumed before growing, so the buffer stays small.
  if (m_start > 0 && m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
  } else if (m_start > (64u << 10)) {
    // Erasing moves the unread tail, so it waits until more than 64 KiB has been consumed.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + (long)m_start);
    m_start = 0;
  }
  m_buffer.insert(m_buffer.end(), data, data + size);
  // Validate the header at hand at once, so a peer that sends garbage is dropped.
  if (m_buffer.size() - m_start >= kHeaderSize) {
    const uint8_t* h = m_buffer.data() + m_start;
    if (GetU32(h, 0) != kMagic || GetU32(h, 8) > kMaxPart || GetU32(h, 12) > kMaxPart) {
      m_broken = true;
      return false;
    }
  }
  return true;
}

bool FrameDecoder::Next(Frame& out) {
  if (m_broken) return false;
  size_t avail = m_buffer.size() - m_start;
  if (avail < kHeaderSize) return false;
  const uint8_t* h = m_buffer.data() + m_start;
  uint32_t wLen = GetU32(h, 8), lLen = GetU32(h, 12);
  if (GetU32(h, 0) != kMagic || wLen > kMaxPart || lLen > kMaxPart) {
    m_broken = true;
    return false;
  }
  // A partial frame leaves m_start alone, so its header is read again next time; parts of 8 and 0
  // bytes need 32 bytes in all.
  if (avail < kHeaderSize + (size_t)wLen + lLen) return false;
  out.type = GetU16(h, 4);
  out.code = GetU16(h, 6);
  out.wValue = GetI32(h, 16);
  out.lValue = GetI32(h, 20);
  const uint8_t* body = h + kHeaderSize;
  out.w.assign(body, body + wLen);
  out.l.assign(body + wLen, body + wLen + lLen);
  m_start += kHeaderSize + wLen + lLen;
  // The next frame's header may already be here; check it now.
  if (m_buffer.size() - m_start >= kHeaderSize) {
    const uint8_t* n = m_buffer.data() + m_start;
    // The frame just taken is still delivered; the break shows on the following call.
    if (GetU32(n, 0) != kMagic || GetU32(n, 8) > kMaxPart || GetU32(n, 12) > kMaxPart) m_broken = true;
  }
  return true;
}

}  // namespace feedproto
