/*
 * Turns mesh data into checksummed files named by a hash of the boxes and settings the mesh is
 * built from, and back. A caller picks the folder and mode with Use, gets a key from Key, then
 * passes it to Load or Write. Both find the file through FileOf; Write fills it with FileBytes,
 * and Load hands what it read to FromFileBytes, which has to take the fields in the same order. A
 * key that loads or writes successfully joins a set that Use empties.
 */
#include "kiln/nav/NavMeshBakes.h"

#include <cstring>
#include <fstream>

#include "kiln/core/FileRead.h"
#include "kiln/core/Fnv1a.h"
#include "kiln/core/Format.h"

namespace kiln {
namespace {

/// A baked file: this magic, the format, the key, the bounds (centre and extents), the
/// polygon count, the tile's size and checksum, then the tile as Detour reads it. Numbers are
/// written as the machine holds them: every build of the game is little-endian.
constexpr char Magic[8] = {'B', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
/// Raised whenever the layout above or what goes into the key changes.
constexpr std::uint32_t Format = 1;
// 8 + 4 + 8 + 24 + 4 + 4 + 8 = 60 bytes, so the tile starts at byte 60. The sum has to match what
// FileBytes writes, since FromFileBytes relies on it before reading any field.
constexpr std::size_t HeaderBytes = sizeof Magic + 4 + 8 + 6 * 4 + 4 + 4 + 8;
/// Far above any level's mesh (a few hundred KiB), so a wrong file can't take all memory.
constexpr std::size_t MaxFileBytes = 64u << 20;

std::uint64_t Checksum(const unsigned char* bytes, std::size_t size) {
    Fnv1a hash;
    hash.Bytes(bytes, size);
    return hash.Result();
}

class Writer {
public:
    explicit Writer(std::vector<unsigned char>& into) : out(into) {}
    template <class T>
    void Value(const T& v) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        out.insert(out.end(), raw, raw + sizeof(T));
    }
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    }

private:
    std::vector<unsigned char>& out;
};

class Reader {
public:
    explicit Reader(const std::string& from) : in(from) {}
    template <class T>
    T Value() {
        T v{};
        // Past the end the value stays zero while the position still advances, so the caller
        // checks the length first.
        if (at + sizeof(T) <= in.size()) std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    std::size_t At() const { return at; }

private:
    const std::string& in;
    std::size_t at = 0;
};

}  // namespace

void NavMeshBakes::Use(std::filesystem::path f, Mode m) {
    folder = std::move(f);
    mode = m;
    used.clear();
}

std::uint64_t NavMeshBakes::Key(const NavMeshInput& input, const NavMeshSettings& s) {
    Fnv1a hash;
    // Raising the format changes the keys too, so files of the older layout are no longer asked
    // for.
    hash.Value(Format);
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        hash.Value(v);
    for (const std::vector<NavBox>* boxes : {&input.solids, &input.obstacles}) {
        // The count keeps the two lists apart: without it, the last solid box turned into the
        // first obstacle would feed the same bytes and keep the old key.
        hash.Value(static_cast<std::uint64_t>(boxes->size()));
        for (const NavBox& box : *boxes)
            for (Vec3 c : box) hash.Value(c.x), hash.Value(c.y), hash.Value(c.z);
    }
    return hash.Result();
}

std::filesystem::path NavMeshBakes::FileOf(std::uint64_t key) const {
    // Padded to 16 hex digits: key 255 gives 00000000000000ff.navmesh.
    return folder / fmt::format("{:016x}.navmesh", key);
}

std::vector<unsigned char> NavMeshBakes::FileBytes(std::uint64_t key, const NavMeshData& data) {
    std::vector<unsigned char> out;
    out.reserve(HeaderBytes + data.tile.size());
    Writer w(out);
    w.Bytes(Magic, sizeof Magic);
    w.Value(Format);
    w.Value(key);
    for (Vec3 v : {data.bounds.center, data.bounds.extents}) w.Value(v.x), w.Value(v.y), w.Value(v.z);
    w.Value(static_cast<std::int32_t>(data.polygons));
    w.Value(static_cast<std::uint32_t>(data.tile.size()));
    w.Value(Checksum(data.tile.data(), data.tile.size()));
    w.Bytes(data.tile.data(), data.tile.size());
    return out;
}

std::optional<NavMeshData> NavMeshBakes::FromFileBytes(const std::string& bytes, std::uint64_t key,
                                                       std::string& error) {
    // The length is tested first, so the comparison and the header reads below stay inside the
    // bytes.
    if (bytes.size() < HeaderBytes || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
        error = "is not a baked navigation mesh";
        return std::nullopt;
    }
    Reader r(bytes);
    for (std::size_t i = 0; i < sizeof Magic; ++i) r.Value<char>();
    if (const auto format = r.Value<std::uint32_t>(); format != Format) {
        error = fmt::format("is of format {}, not {}: bake the content again", format, Format);
        return std::nullopt;
    }
    if (const auto fileKey = r.Value<std::uint64_t>(); fileKey != key) {
        error = fmt::format("holds the mesh of key {:016x}", fileKey);
        return std::nullopt;
    }
    NavMeshData data;
    for (Vec3* v : {&data.bounds.center, &data.bounds.extents})
        v->x = r.Value<float>(), v->y = r.Value<float>(), v->z = r.Value<float>();
    data.polygons = r.Value<std::int32_t>();
    const auto size = r.Value<std::uint32_t>();
    const auto checksum = r.Value<std::uint64_t>();
    // At least 60 bytes are there by now, so the subtraction can't wrap. A file of 1060 bytes
    // leaves 1000, which has to equal the stored size exactly; that also keeps the checksum below
    // within the buffer.
    if (bytes.size() - r.At() != size) {
        error = fmt::format("is cut short or too long: {} bytes of mesh where its header says {}",
                            bytes.size() - r.At(), size);
        return std::nullopt;
    }
    const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data()) + r.At();
    if (Checksum(tile, size) != checksum) {
        error = "is damaged (its checksum does not match)";
        return std::nullopt;
    }
    data.tile.assign(tile, tile + size);
    return data;
}

std::optional<NavMeshData> NavMeshBakes::Load(std::uint64_t key, std::string& error) {
    // No data with an empty error means the file is missing, the normal case for a changed level;
    // BuildNavMesh logs a load error only when this is filled.
    error.clear();
    const std::filesystem::path file = FileOf(key);
    FileRead read = ReadWholeFile(file, MaxFileBytes);
    if (read.status == FileRead::Status::Missing) return std::nullopt;
    if (read.status == FileRead::Status::Refused) {
        error = fmt::format("'{}' {}", file.string(), read.problem);
        return std::nullopt;
    }
    std::optional<NavMeshData> data = FromFileBytes(read.text, key, error);
    if (!data) {
        error = fmt::format("'{}' {}", file.string(), error);
        return std::nullopt;
    }
    used.insert(key);
    return data;
}

bool NavMeshBakes::Write(std::uint64_t key, const NavMeshData& data, std::string& error) {
    std::error_code ec;
    // The error code is not looked at: without the folder the stream fails to open, and the test
    // after the close reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = FileOf(key);
    const std::vector<unsigned char> bytes = FileBytes(key, data);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failure at that point also reaches the check
    // below.
    out.close();
    if (!out) {
        error = fmt::format("'{}' can't be written", file.string());
        return false;
    }
    used.insert(key);
    return true;
}

}  // namespace kiln
