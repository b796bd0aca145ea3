#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kiln {

/// 64-bit FNV-1a: a small, well-spread hash of bytes, the same on every machine.
class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= p[i];
            hash *= 0x100000001b3ull;
        }
    }
    void Text(std::string_view s) {
        Bytes(s.data(), s.size());
        Bytes("", 1);  // the end, so "ab" + "c" differs from "a" + "bc"
    }
    template <class T>
    void Value(const T& v) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    std::uint64_t Result() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

}  // namespace kiln
