#pragma once
// Storage of the index's columns. A large column is placed on huge pages where the system
// allows them: filling hundreds of megabytes page by small page costs more than reading the
// sector's files.
#include <sys/mman.h>

#include <cstdlib>
#include <new>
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
