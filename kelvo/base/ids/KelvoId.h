#pragma once
/// `KelvoId<T>`: an identifier made of a text, typed by the kind of thing it names, so that
/// identifiers of different kinds can't be mixed up. A concrete identifier derives from it
/// (`class BrickKindId : public KelvoId<BrickKindId> { using KelvoId::KelvoId; };`) and is
/// stored in assets as a record with the field "id". A missing identifier is a null pointer;
/// `AreEqual` and `IsNullOrEmpty` take pointers for that reason.

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "kiln/content/Fields.h"

namespace Kelvo::Base {

template <class T>
class KelvoId {
public:
    const std::string& Id() const { return id; }
    bool IsEmpty() const { return id.empty(); }
    const std::string& ToString() const { return id; }
    explicit operator const std::string&() const { return id; }

    /// An empty TId, then its text set.
    template <class TId>
    static TId Create(std::string text) {
        static_assert(std::is_base_of_v<KelvoId, TId>, "TId must be an identifier of this kind");
        TId made;
        static_cast<KelvoId&>(made).id = std::move(text);
        return made;
    }
    template <class TId>
    static TId Empty() {
        return TId();
    }

    /// Missing or empty.
    static bool IsNullOrEmpty(const KelvoId* identifier) { return !identifier || identifier->IsEmpty(); }
    /// Equality that allows missing sides: two missing ones are equal, a missing and a present one not.
    static bool AreEqual(const KelvoId* left, const KelvoId* right) {
        if (!left) return !right;
        return right && left->id == right->id;
    }

    /// Identifiers of one kind are equal when their texts are equal character by character;
    /// a plain string never compares equal (the text constructor is explicit).
    friend bool operator==(const KelvoId& a, const KelvoId& b) { return a.id == b.id; }
    /// Ordered by their texts.
    friend std::strong_ordering operator<=>(const KelvoId& a, const KelvoId& b) { return a.id <=> b.id; }
    int CompareTo(const KelvoId& other) const {
        return id.compare(other.id) < 0 ? -1 : id == other.id ? 0 : 1;
    }

    std::size_t GetHashCode() const { return std::hash<std::string>{}(id); }

    void Reflect(kiln::FieldVisitor& v) { v.Field("id", id); }

    KelvoId() = default;
    explicit KelvoId(std::string text) : id(std::move(text)) {}
    KelvoId(const KelvoId&) = default;
    KelvoId& operator=(const KelvoId&) = default;

protected:
    /// Only concrete identifier classes are made.
    ~KelvoId() = default;

private:
    std::string id;
};

/// Hashes an identifier by its text, so equal ones hash alike: `std::unordered_set<BrickId, KelvoIdHash>`.
struct KelvoIdHash {
    template <class T>
    std::size_t operator()(const KelvoId<T>& identifier) const {
        return identifier.GetHashCode();
    }
};

}  // namespace Kelvo::Base
