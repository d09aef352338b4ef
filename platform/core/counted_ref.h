// A counted hold on a reference-counted record, and a list of such holds.
#pragma once

#include "platform/core/item_array.h"

#include <cstdint>
#include <new>
#include <utility>

namespace znl {

/// Holds one reference to a record (or none) and gives it back when it goes, so that no holder
/// pairs a retain with a release by hand. The record type provides, in its own namespace,
/// `retainReference(const T*)` and `releaseReference(const T*)` (the last release frees it).
///
/// A record a make function returns comes with one reference for the caller: `adopt` takes that
/// one over; `share` takes a reference of its own.
template <class T> class CountedRef {
public:
    CountedRef() = default;
    CountedRef(std::nullptr_t) {}
    static CountedRef adopt(T* record) { return CountedRef(record); }
    static CountedRef share(T* record) {
        if (record)
            retainReference(record);
        return CountedRef(record);
    }

    CountedRef(const CountedRef& other) : record_(other.record_) {
        if (record_)
            retainReference(record_);
    }
    CountedRef(CountedRef&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
    CountedRef& operator=(CountedRef other) noexcept {
        std::swap(record_, other.record_);
        return *this;
    }
    ~CountedRef() {
        if (record_)
            releaseReference(record_);
    }

    T* get() const { return record_; }
    T* operator->() const { return record_; }
    T& operator*() const { return *record_; }
    explicit operator bool() const { return record_ != nullptr; }
    friend bool operator==(const CountedRef& a, const CountedRef& b) { return a.record_ == b.record_; }
    friend bool operator==(const CountedRef& a, std::nullptr_t) { return a.record_ == nullptr; }

private:
    explicit CountedRef(T* record) : record_(record) {}

    T* record_ = nullptr;
};

/// An `ItemArray` of counted holds: its items are `CountedRef<T>`, each released with the item;
/// a copied item shares its record.
template <class T> class CountedRefList : public HoldItemArray<CountedRef<T>> {
public:
    using Item = CountedRef<T>;
    using HoldItemArray<Item>::HoldItemArray;
    bool copyItem(void* slot, const void* item) const override {
        new (slot) Item(*static_cast<const Item*>(item));
        return true;
    }
};

} // namespace znl
