/*
 * Packs bytes into literals and back-references and unpacks them again. Lz_Compress finds earlier
 * matches through chains of equal byte pairs and writes its tokens through BitWriter, while
 * Lz_Decompress reads them back through BitReader and rebuilds the output from what it has already
 * written. The distance and length encodings of both sides have to change together. Input that
 * gains nothing takes the raw path of Stored.
 */
#include "renderer/core/lz_codec.h"

#include <cstring>

namespace prs {
namespace {

// The farthest distance a token can express: class 7 starts at 255 and its 8-bit value adds up to
// 255, giving 510. A larger window would not fit the 3-bit class.
constexpr int kWindow = 510;
constexpr int kMinMatch = 2;

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (value & (1u << i)) word_ |= 1u << used_;
      if (++used_ == 32) Flush();
    }
  }
  // Writes the last, partly filled word; its unused high bits are zero.
  void Finish() {
    if (used_ > 0) Flush();
  }

 private:
  void Flush() {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(word_ >> (8 * i)));
    word_ = 0;
    used_ = 0;
  }
  std::vector<uint8_t>& out_;
  uint32_t word_ = 0;
  int used_ = 0;
};

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // False when the stream ends before the field.
  bool Get(int bits, uint32_t& value) {
    value = 0;
    for (int i = 0; i < bits; ++i) {
      if (used_ == 32) {
        // Input is taken four bytes at a time, so one to three left-over bytes count as the end of
        // the stream.
        if (pos_ + 4 > size_) return false;
        word_ = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
                (static_cast<uint32_t>(data_[pos_ + 2]) << 16) |
                (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        used_ = 0;
      }
      if (word_ & (1u << used_)) value |= 1u << i;
      ++used_;
    }
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint32_t word_ = 0;
  // Starts as if a word were used up, so the first Get loads one.
  int used_ = 32;
};

void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Stored(const uint8_t* source, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(4 + size);
  PutWord(out, static_cast<uint32_t>(-static_cast<int32_t>(size)));
  for (size_t i = 0; i < size; ++i) out.push_back(source[i]);
  return out;
}

// A field of all ones means that another, wider field follows, so the last one must hold less.
// Length 10 leaves 8: the 2-bit field takes 3 and the 3-bit field holds 5. Length 5 leaves 3,
// written as 3 and then 0.
void PutLength(BitWriter& bits, int length) {
  uint32_t rest = static_cast<uint32_t>(length - kMinMatch);
  int width = 2;
  while (rest >= (1u << width) - 1) {
    bits.Put((1u << width) - 1, width);
    rest -= (1u << width) - 1;
    ++width;
  }
  bits.Put(rest, width);
}

// Distance 10 belongs to class 2, which covers 7 to 14, and is written as k = 2 and v = 3 in three
// bits.
void PutDistance(BitWriter& bits, int distance) {
  // distance = 2^(k+1) - 1 + v with v below 2^(k+1).
  int k = 0;
  while (distance > (2 << (k + 1)) - 2) ++k;
  bits.Put(static_cast<uint32_t>(k), 3);
  bits.Put(static_cast<uint32_t>(distance - ((2 << k) - 1)), k + 1);
}

}  // namespace

std::vector<uint8_t> Lz_Compress(const uint8_t* source, size_t size) {
  if (size == 0) {
    std::vector<uint8_t> out;
    PutWord(out, 0);
    return out;
  }
  if (size < 16 || size > 0x7FFFFFFF) return Stored(source, size);

  std::vector<uint8_t> out;
  PutWord(out, static_cast<uint32_t>(size));
  BitWriter bits(out);
  std::vector<int32_t> head(65536, -1);
  std::vector<int32_t> prev(size, -1);
  // The two bytes themselves form the index, so a candidate from the chain matches in at least
  // those two.
  auto hashAt = [&](size_t i) { return (source[i] << 8) | source[i + 1]; };
  auto insert = [&](size_t i) {
    // The last byte starts no pair.
    if (i + 1 >= size) return;
    const int h = hashAt(i);
    prev[i] = head[h];
    head[h] = static_cast<int32_t>(i);
  };

  bits.Put(0, 1);
  bits.Put(source[0], 8);
  insert(0);
  size_t pos = 1;
  while (pos < size) {
    int bestLength = 0;
    int bestDistance = 0;
    if (pos + 1 < size) {
      for (int32_t cand = head[hashAt(pos)]; cand >= 0; cand = prev[cand]) {
        const int distance = static_cast<int>(pos - static_cast<size_t>(cand));
        // Chains run from the newest position to the oldest, so the distances after this one are
        // larger still.
        if (distance > kWindow) break;
        int length = 0;
        while (pos + length < size && source[cand + length] == source[pos + length]) ++length;
        // At equal length the nearer match stays, and its distance takes fewer or equally many
        // bits.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      bits.Put(1, 1);
      PutDistance(bits, bestDistance);
      PutLength(bits, bestLength);
      // Positions inside the match are entered too, so that later matches can start there.
      for (int i = 0; i < bestLength; ++i) insert(pos + i);
      pos += bestLength;
    } else {
      bits.Put(0, 1);
      bits.Put(source[pos], 8);
      insert(pos);
      ++pos;
    }
  }
  bits.Finish();
  if (out.size() >= size + 4) return Stored(source, size);
  return out;
}

size_t Lz_Decompress(const uint8_t* source, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  if (!source || size < 4) return 0;
  const int32_t word = static_cast<int32_t>(
      static_cast<uint32_t>(source[0]) | (static_cast<uint32_t>(source[1]) << 8) |
      (static_cast<uint32_t>(source[2]) << 16) | (static_cast<uint32_t>(source[3]) << 24));
  if (word == 0) return 0;
  if (word < 0) {
    // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const size_t n = static_cast<size_t>(-static_cast<int64_t>(word));
    if (n > size - 4 || n > kLzMaxOutput) return 0;
    out.assign(source + 4, source + 4 + n);
    return n;
  }
  const size_t n = static_cast<size_t>(word);
  if (n > kLzMaxOutput) return 0;
  // The announced size is only a claim: the output grows with what really decodes.
  BitReader bits(source + 4, size - 4);
  while (out.size() < n) {
    uint32_t flag = 0;
    if (!bits.Get(1, flag)) break;
    if (flag == 0) {
      uint32_t byte = 0;
      if (!bits.Get(8, byte)) break;
      out.push_back(static_cast<uint8_t>(byte));
      continue;
    }
    uint32_t k = 0, v = 0;
    if (!bits.Get(3, k) || !bits.Get(static_cast<int>(k) + 1, v)) break;
    const size_t distance = (2u << k) - 1 + v;
    size_t length = kMinMatch;
    int width = 2;
    uint32_t field = 0;
    bool ok = true;
    for (;;) {
      // The limit on the width keeps the shifts in range and ends a run of all-ones fields.
      if (width > 24 || !bits.Get(width, field)) {
        ok = false;
        break;
      }
      length += field;
      if (field != (1u << width) - 1) break;
      ++width;
    }
    // A match must start within the output so far and must not run past the announced size. The
    // subtraction cannot wrap, since the loop runs only while out.size() is below n.
    if (!ok || distance > out.size() || length > n - out.size()) break;
    const size_t from = out.size() - distance;
    // Copied byte by byte because a match may overlap its own output: distance 1 with length 19
    // repeats the last byte 19 times.
    for (size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
  }
  if (out.size() != n) {
    out.clear();
    out.shrink_to_fit();
    return 0;
  }
  return n;
}

}  // namespace prs
