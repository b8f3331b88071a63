#pragma once
// Little-endian field access at fixed offsets inside a record buffer.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace byteio {

template <typename T>
inline void Put(uint8_t* rec, size_t offset, T value) {
    static_assert(std::endian::native == std::endian::little, "record codecs assume a little-endian host");
    std::memcpy(rec + offset, &value, sizeof(T));
}

template <typename T>
inline T Get(const uint8_t* rec, size_t offset) {
    T value;
    std::memcpy(&value, rec + offset, sizeof(T));
    return value;
}

// Length byte, then up to capacity characters; the unused bytes stay zero.
inline void PutString(uint8_t* rec, size_t offset, size_t capacity, std::string_view text) {
    const size_t n = text.size() < capacity ? text.size() : capacity;
    rec[offset] = static_cast<uint8_t>(n);
    std::memcpy(rec + offset + 1, text.data(), n);
}

// A length byte above the capacity is a damaged record: the text is cut to the capacity.
inline std::string GetString(const uint8_t* rec, size_t offset, size_t capacity) {
    size_t n = rec[offset];
    if (n > capacity) n = capacity;
    return std::string(reinterpret_cast<const char*>(rec + offset + 1), n);
}

template <typename A>
inline void PutArray(uint8_t* rec, size_t offset, const A& values) {
    for (size_t i = 0; i < values.size(); ++i) Put(rec, offset + i * sizeof(values[0]), values[i]);
}

template <typename A>
inline void GetArray(const uint8_t* rec, size_t offset, A& values) {
    using T = std::remove_cvref_t<decltype(values[0])>;
    for (size_t i = 0; i < values.size(); ++i) values[i] = Get<T>(rec, offset + i * sizeof(T));
}

}  // namespace byteio
