// The status packet buffer: field scanning and the merge of status chunks
// into one current packet.
#include <printerio/TZEPIOStatusBuffer.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace printerio {

namespace {

// Keeps one current status packet: a two-byte length, high byte first, then fields made of a tag,
// ':', a value and ';'. PutData merges a chunk into it by walking the fields of both sides,
// building the result in the work area and letting publish() copy it over under the mutex that the
// reading methods also take. An unfinished field at the chunk's end is not merged but taken off
// the length reported back. PutData refuses data until Initialize has succeeded.
constexpr std::uint64_t kTagAndColon = 4;  // a tag is three bytes, then ':'
constexpr std::uint64_t kLengthWord = 2;

struct Field {
  const std::uint8_t* start = nullptr;  // the tag
  std::uint64_t size = 0;               // tag through ';'
};

// valueLength counts the ';', so ABC:12; has a value length of 3 and a size of 4 + 3 = 7.
Field fieldAt(const std::uint8_t* start, const std::uint8_t* value, std::uint64_t valueLength) {
  return Field{start, static_cast<std::uint64_t>(value - start) + valueLength};
}

// A field's tag and ':' as one number, for look-ups by tag.
std::uint32_t keyOf(const std::uint8_t* field) {
  // Fields found by GetNextTaggedData have ':' as their fourth byte, so two keys are equal exactly
  // when the tags are.
  return (std::uint32_t{field[0]} << 24) | (std::uint32_t{field[1]} << 16) |
         (std::uint32_t{field[2]} << 8) | field[3];
}

// The current packet's fields start after its length word.
SimpleBuffer fieldsOf(const SimpleBuffer& packet) {
  // Without this test the subtraction below would wrap for a length of 0, which is the state after
  // Initialize and ClearBuffer.
  if (packet.length <= kLengthWord) return SimpleBuffer{packet.data, packet.capacity, 0};
  return SimpleBuffer{packet.data + kLengthWord, packet.capacity - kLengthWord,
                      packet.length - kLengthWord};
}

// Appends a field to the work area when it fits within limit; a field that
// does not fit is left out whole.
void appendField(SimpleBuffer& work, std::uint64_t& position, std::uint64_t limit,
                 const Field& field) {
  // The first test keeps limit - field.size from wrapping. With limit 100 and position 95, a field
  // of 7 bytes is left out (95 > 93), while a later one of 5 still fits.
  if (field.size > limit || position > limit - field.size) return;
  std::memcpy(work.data + position, field.start, field.size);
  position += field.size;
}

// The merged packet's size limit: the work and current areas, and the 16-bit
// length word.
std::uint64_t packetLimit(const SimpleBuffer& current, const SimpleBuffer& work) {
  return std::min({current.capacity, work.capacity, TZEPIOStatusBuffer::kMaxPacketLength});
}

void publish(SimpleBuffer& current, SimpleBuffer& work, std::uint64_t position, std::mutex& mutex) {
  const std::uint64_t length = std::min(position, current.capacity);
  // The length counts its own two bytes: 298 bytes of fields give 300, stored as 0x01 0x2C.
  work.data[0] = static_cast<std::uint8_t>(length >> 8);
  work.data[1] = static_cast<std::uint8_t>(length & 0xFF);
  // The packet is complete in the work area before the lock is taken, so a reader gets the old
  // packet or the new one, never a mixture.
  std::lock_guard lock(mutex);
  std::memcpy(current.data, work.data, length);
  current.length = length;
}

}  // namespace

// Turns memcmp's answer round: 1 means equal.
int TZEPIOStatusBuffer::MemComp(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  return std::memcmp(a, b, n) == 0 ? 1 : 0;
}

const std::uint8_t* TZEPIOStatusBuffer::SearchDivider(const std::uint8_t* from,
                                                      const std::uint8_t* to) {
  // The byte at to is part of the search, hence the + 1 below. When nothing follows a field's ':',
  // the callers' to lies before from and the answer is null.
  if (!from || !to || to < from) return nullptr;
  return static_cast<const std::uint8_t*>(
      std::memchr(from, ';', static_cast<std::size_t>(to - from) + 1));
}

void TZEPIOStatusBuffer::GetFirstVSTCPacket(const std::uint8_t* data, std::uint64_t available,
                                            const std::uint8_t** packet,
                                            std::uint64_t* packetLength) {
  std::uint64_t length = 0;
  // Bytes 0x01 0x2C announce 300; with only 120 available the length is cut to 120. Fewer than two
  // bytes give length 0 and a null packet.
  if (data && available >= kLengthWord) length = (std::uint64_t{data[0]} << 8) | data[1];
  *packetLength = std::min(length, available);
  *packet = *packetLength != 0 ? data : nullptr;
}

bool TZEPIOStatusBuffer::GetNextTaggedData(const std::uint8_t* buffer, std::uint64_t length,
                                           std::uint64_t* position, const std::uint8_t** field,
                                           const std::uint8_t** value, std::uint64_t* valueLength) {
  *field = nullptr;
  *value = nullptr;
  *valueLength = 0;
  if (!buffer) return false;
  // Comparing length - at avoids a sum that could overflow and makes sure that at + 3 is readable.
  // The walk uses its own counter, so *position moves only when a field is found.
  for (std::uint64_t at = *position; at < length && length - at >= kTagAndColon; ++at) {
    // This also carries the walk over a length word: in 0x00 0x0A ABC:1; it steps over two bytes
    // and then finds ABC.
    if (buffer[at + 3] != ':') continue;  // not the shape of a field: step over one byte
    const std::uint8_t* end = SearchDivider(buffer + at + kTagAndColon, buffer + length - 1);
    if (!end) return false;  // an incomplete field ends the walk
    *field = buffer + at;
    *value = buffer + at + kTagAndColon;
    *valueLength = static_cast<std::uint64_t>(end - *value) + 1;
    *position = static_cast<std::uint64_t>(end - buffer) + 1;
    return true;
  }
  return false;
}

namespace {

// The field scan that every search uses: the first (or last) field whose tag
// and ':' equal key.
void scanTagged(const std::uint8_t* buffer, std::uint64_t length, const std::uint8_t* key,
                bool last, const std::uint8_t** field, const std::uint8_t** value,
                std::uint64_t* valueLength) {
  *field = nullptr;
  *value = nullptr;
  *valueLength = 0;
  if (!buffer || !key) return;
  std::uint64_t at = 0;
  while (at < length && length - at >= kTagAndColon) {
    // key must have four readable bytes, the tag and its ':'. A pointer to a whole field will do,
    // and UpdateStatusData passes one.
    const bool match = std::memcmp(buffer + at, key, kTagAndColon) == 0;
    if (!match && buffer[at + 3] != ':') {
      ++at;
      continue;
    }
    const std::uint8_t* end =
        length - at > kTagAndColon
            ? TZEPIOStatusBuffer::SearchDivider(buffer + at + kTagAndColon, buffer + length - 1)
            : nullptr;
    // An incomplete field ends the scan; when the last match is wanted, an earlier complete one
    // stays in the outputs.
    if (!end) return;
    if (match) {
      *field = buffer + at;
      *value = buffer + at + kTagAndColon;
      *valueLength = static_cast<std::uint64_t>(end - *value) + 1;
      if (!last) return;
    }
    // Jumping past the whole field keeps text inside a value from passing for a tag: in
    // ABC:XDEF:1; a search for DEF: finds nothing.
    at = static_cast<std::uint64_t>(end - buffer) + 1;
  }
}

}  // namespace

void TZEPIOStatusBuffer::GetTaggedData(const std::uint8_t* buffer, std::uint64_t length,
                                       const std::uint8_t* key, const std::uint8_t** field,
                                       const std::uint8_t** value, std::uint64_t* valueLength) {
  scanTagged(buffer, length, key, false, field, value, valueLength);
}

void TZEPIOStatusBuffer::GetLastTaggedData(const std::uint8_t* buffer, std::uint64_t length,
                                           const std::uint8_t* key, const std::uint8_t** field,
                                           const std::uint8_t** value, std::uint64_t* valueLength) {
  scanTagged(buffer, length, key, true, field, value, valueLength);
}

// Current fields ABC:1;DEF:2; and the chunk DEF:3;GHI:4;DEF:5; merge to ABC:1;DEF:5;GHI:4;. The
// old fields are read without the lock while the work area fills, so merges on the same areas must
// not run at the same time.
ZEPIOStatus TZEPIOStatusBuffer::UpdateStatusDataByMultipleVSTCPackets(const SimpleBuffer& input,
                                                                      SimpleBuffer& current,
                                                                      SimpleBuffer& work,
                                                                      std::mutex& mutex) {
  if (!work.data || work.capacity < kLengthWord || !current.data) return kZEPIONoErr;
  const std::uint64_t limit = packetLimit(current, work);
  std::uint64_t position = kLengthWord;
  const SimpleBuffer old = fieldsOf(current);
  const std::uint8_t *field, *value;
  std::uint64_t valueLength;

  // One walk over each side: the last field of every tag in the chunk, and
  // the tags the packet already has. (The same answers as searching the
  // chunk once per field, without the quadratic cost on long packets.)
  std::unordered_map<std::uint32_t, Field> lastInInput;
  for (std::uint64_t at = 0;
       GetNextTaggedData(input.data, input.length, &at, &field, &value, &valueLength);) {
    // A later field overwrites an earlier one with the same tag. The entries point into the chunk,
    // which must stay unchanged until the merge ends.
    lastInInput[keyOf(field)] = fieldAt(field, value, valueLength);
  }
  std::unordered_set<std::uint32_t> oldTags;

  // Fields the packet already has keep their place; the newest value wins.
  for (std::uint64_t at = 0;
       GetNextTaggedData(old.data, old.length, &at, &field, &value, &valueLength);) {
    // The tag is noted even if its field then does not fit, so the last walk will not add it
    // again.
    oldTags.insert(keyOf(field));
    const auto newer = lastInInput.find(keyOf(field));
    appendField(work, position, limit,
                newer != lastInInput.end() ? newer->second : fieldAt(field, value, valueLength));
  }
  // New tags follow, each at the place of its last occurrence in the chunk.
  for (std::uint64_t at = 0;
       GetNextTaggedData(input.data, input.length, &at, &field, &value, &valueLength);) {
    const std::uint32_t key = keyOf(field);
    // Comparing addresses picks the last occurrence itself, not merely a field with the same tag.
    if (lastInInput[key].start != field || oldTags.count(key)) continue;
    appendField(work, position, limit, fieldAt(field, value, valueLength));
  }
  publish(current, work, position, mutex);
  return kZEPIONoErr;
}

// Differs from the merge above when a chunk repeats a tag: an existing field takes the first
// occurrence, and a tag new to the packet is appended once per occurrence. ABC:1; with the chunk
// ABC:2;ABC:3; becomes ABC:2;.
ZEPIOStatus TZEPIOStatusBuffer::UpdateStatusData(const SimpleBuffer& input, SimpleBuffer& current,
                                                 SimpleBuffer& work, std::mutex& mutex) {
  if (!work.data || work.capacity < kLengthWord || !current.data) return kZEPIONoErr;
  const std::uint64_t limit = packetLimit(current, work);
  std::uint64_t position = kLengthWord;
  const SimpleBuffer old = fieldsOf(current);
  const std::uint8_t *field, *value, *other, *otherValue;
  std::uint64_t valueLength, otherLength;

  for (std::uint64_t at = 0;
       GetNextTaggedData(old.data, old.length, &at, &field, &value, &valueLength);) {
    GetTaggedData(input.data, input.length, field, &other, &otherValue, &otherLength);
    appendField(
        work, position, limit,
        other ? fieldAt(other, otherValue, otherLength) : fieldAt(field, value, valueLength));
  }
  for (std::uint64_t at = 0;
       GetNextTaggedData(input.data, input.length, &at, &field, &value, &valueLength);) {
    GetTaggedData(old.data, old.length, field, &other, &otherValue, &otherLength);
    if (!other) appendField(work, position, limit, fieldAt(field, value, valueLength));
  }
  publish(current, work, position, mutex);
  return kZEPIONoErr;
}

// The tail is what follows the last ';': ABC:1;DE leaves DE with length 2, and a chunk that ends
// in ';' leaves none.
void TZEPIOStatusBuffer::CopyExtraVSTCTagAndValue(const SimpleBuffer& input, SimpleBuffer& tail) {
  tail.length = 0;
  if (!input.data || input.length == 0 || input.data[input.length - 1] == ';') return;
  const void* lastDivider = ::memrchr(input.data, ';', input.length);
  if (!lastDivider) return;  // no field at all: the whole chunk counts as consumed
  const std::uint64_t start =
      static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(lastDivider) - input.data) + 1;
  tail.length = std::min(input.length - start, tail.capacity);
  if (tail.length) std::memcpy(tail.data, input.data + start, tail.length);
}

// Succeeds once; a further call is refused and the areas stay as they are. After a failed
// allocation none of the three areas is kept and ready_ stays false, so the call can be repeated.
ZEPIOStatus TZEPIOStatusBuffer::Initialize(std::int64_t size) {
  // The areas must at least hold the length word.
  if (size < static_cast<std::int64_t>(kLengthWord) || ready_) return kZEPIOParamErr;
  const auto bytes = static_cast<std::uint64_t>(size);
  workStorage_.reset(new (std::nothrow) std::uint8_t[bytes]);
  currentStorage_.reset(new (std::nothrow) std::uint8_t[bytes]);
  tailStorage_.reset(new (std::nothrow) std::uint8_t[bytes]);
  if (!workStorage_ || !currentStorage_ || !tailStorage_) {
    workStorage_.reset();
    currentStorage_.reset();
    tailStorage_.reset();
    return kZEPIOMemFullErr;
  }
  size_ = bytes;
  work_ = SimpleBuffer{workStorage_.get(), bytes, 0};
  current_ = SimpleBuffer{currentStorage_.get(), bytes, 0};
  tail_ = SimpleBuffer{tailStorage_.get(), bytes, 0};
  ready_ = true;
  return kZEPIONoErr;
}

// *length enters as the chunk's size and leaves as the bytes consumed: 10 bytes with an unfinished
// end of 3 give 7. tail_ is not put in front of the next chunk here, so the caller has to pass
// those 3 bytes again. The mutex does not cover the work and tail areas, so calls must come one at
// a time.
ZEPIOStatus TZEPIOStatusBuffer::PutData(const std::uint8_t* data, std::uint64_t* length) {
  if (!ready_) {
    *length = 0;
    return kZEPIOParamErr;
  }
  // The const_cast only fits the pointer into SimpleBuffer; the merge just reads the input. Null
  // data counts as an empty chunk.
  const SimpleBuffer input{const_cast<std::uint8_t*>(data), *length, data ? *length : 0};
  UpdateStatusDataByMultipleVSTCPackets(input, current_, work_, mutex_);
  CopyExtraVSTCTagAndValue(input, tail_);
  *length -= std::min(*length, tail_.length);
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIOStatusBuffer::PutAllData(const std::uint8_t* data, std::uint64_t* length) {
  return PutData(data, length);
}

// *length is the room on entry and the bytes copied on return. Too little room cuts the packet,
// while its length word still gives the full size. With null data only the length is set.
ZEPIOStatus TZEPIOStatusBuffer::GetData(std::uint8_t* data, std::uint64_t* length) {
  std::lock_guard lock(mutex_);
  *length = std::min(*length, current_.length);
  if (data && *length) std::memcpy(data, current_.data, *length);
  return kZEPIONoErr;
}

std::uint64_t TZEPIOStatusBuffer::GetDataSize() {
  std::lock_guard lock(mutex_);
  return current_.length;
}

std::uint64_t TZEPIOStatusBuffer::GetFreeSize() {
  std::lock_guard lock(mutex_);
  return current_.capacity - current_.length;
}

void TZEPIOStatusBuffer::ClearBuffer() {
  std::lock_guard lock(mutex_);
  // The bytes stay in place, but fieldsOf() then finds no fields, so the next merge starts from
  // the new chunk alone.
  current_.length = 0;
}

}  // namespace printerio
