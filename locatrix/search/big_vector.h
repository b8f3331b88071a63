#pragma once
// Storage of the index's columns. A large column is placed on huge pages where the system
// allows them: filling hundreds of megabytes page by small page costs more than reading the
// sector's files. resize() leaves new elements of a trivial type unwritten, so the only pass
// over a fresh column is the one that fills it (by the threads that read the files), not a
// zeroing pass before it: whoever resizes a column writes every element.
#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace locatrix {

template <typename T>
struct BigAllocator {
    using value_type = T;
    static constexpr size_t kHugePage = size_t{2} << 20;

    BigAllocator() = default;
    template <typename U>
    BigAllocator(const BigAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < 2 * kHugePage) return static_cast<T*>(::operator new(bytes));
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (!p) throw std::bad_alloc();
        ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without it the column works the same
        return static_cast<T*>(p);
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && std::is_trivially_default_constructible_v<U>) {
            ::new (static_cast<void*>(p)) U;
        } else {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < 2 * kHugePage) {
            ::operator delete(p);
        } else {
            std::free(p);
        }
    }
    template <typename U>
    bool operator==(const BigAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using BigVector = std::vector<T, BigAllocator<T>>;

}  // namespace locatrix
