// A counted hold on a symbol record, so that a window showing it never outlives it.
#pragma once

#include "preprocess/symbol.h"

#include <utility>

namespace znl {

/// Holds one reference to a `SYMBOL` (or none) and gives it back when it goes.
class SymbolRef {
public:
    SymbolRef() = default;
    explicit SymbolRef(const SYMBOL* symbol) : symbol_(symbol ? const_cast<SYMBOL*>(symbol)->retain() : nullptr) {}
    SymbolRef(const SymbolRef& other) : SymbolRef(other.symbol_) {}
    SymbolRef(SymbolRef&& other) noexcept : symbol_(std::exchange(other.symbol_, nullptr)) {}
    SymbolRef& operator=(SymbolRef other) noexcept {
        std::swap(symbol_, other.symbol_);
        return *this;
    }
    ~SymbolRef() { SYMBOL::release(symbol_); }

    const SYMBOL* get() const { return symbol_; }
    const SYMBOL* operator->() const { return symbol_; }
    explicit operator bool() const { return symbol_ != nullptr; }

private:
    SYMBOL* symbol_ = nullptr;
};

} // namespace znl
