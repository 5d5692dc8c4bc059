// The framework's resizable arrays: TNCDynamicVector (content not kept over a resize) and
// TDynamicVector (content kept), with their growth strategies and element copiers.
// Strings, collections and every numeric buffer of the system are built on them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Orvik::Core {

// Capacity rule of the char vectors: grow by half, shrink only below two thirds, round new
// capacities up to a multiple of 4 so that short texts do not reallocate on every append.
class CExpGrowthStrategy {
public:
    static int ComputeCapacity(int capacity, int size) {
        std::int64_t wanted;
        if (size > capacity) {
            // 64-bit so that one and a half times a large capacity cannot overflow.
            const std::int64_t grown = (3 * static_cast<std::int64_t>(capacity)) / 2;
            wanted = grown >= size ? grown : size;
        } else {
            const std::int64_t threshold = (2 * static_cast<std::int64_t>(capacity)) / 3;
            if (size >= threshold)
                return capacity; // kept as it is, not rounded
            wanted = size;
        }
        if (wanted <= 0)
            return 0;
        const std::int64_t rounded = ((wanted - 1) / 4) * 4 + 4;
        return static_cast<int>(std::min<std::int64_t>(rounded, INT32_MAX));
    }
};

// Capacity rule of every other vector: grow by at least one step, shrink only when the need is
// more than a step below the capacity. No rounding.
class CStepGrowthStrategy {
public:
    int step = 1;

    int ComputeCapacity(int capacity, int size) const {
        if (size > capacity) {
            const std::int64_t stepped = static_cast<std::int64_t>(capacity) + step;
            return static_cast<int>(std::max<std::int64_t>(stepped, size));
        }
        return size < capacity - step ? size : capacity;
    }
};

// Copies plain elements (char, int, float, double) with one block copy.
class TMemoryCopier {
public:
    template <class T> static void Copy(const T* source, T* destination, int count) {
        if (count > 0)
            std::memcpy(static_cast<void*>(destination), static_cast<const void*>(source),
                        static_cast<std::size_t>(count) * sizeof(T));
    }
};

// Copies elements one by one with their assignment operator, index 0 first.
class TEqualOperatorCopier {
public:
    template <class T> static void Copy(const T* source, T* destination, int count) {
        for (int i = 0; i < count; ++i)
            destination[i] = source[i];
    }
};

// A resizable array that does not keep its content when it reallocates: after growing past its
// capacity, plain elements are undefined and class elements are default objects.
// The elements are reached directly through `data` and `size`.
template <class T, class Strategy = CStepGrowthStrategy> class TNCDynamicVector {
public:
    T* data = nullptr; // owned, exactly `capacity` elements; null when capacity is 0
    int size = 0;      // elements in use
    int capacity = 0;  // elements allocated
    Strategy strategy;

    // Both strategies give capacity 0 for size 0, so nothing is allocated.
    TNCDynamicVector() = default;

    explicit TNCDynamicVector(int count) {
        const int wanted = std::max(count, 0);
        data = Allocate(wanted);
        size = capacity = wanted;
    }

    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

    TNCDynamicVector(TNCDynamicVector&& other) noexcept
        : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
          capacity(std::exchange(other.capacity, 0)), strategy(other.strategy) {}

    TNCDynamicVector& operator=(TNCDynamicVector&& other) noexcept {
        if (this != &other) {
            delete[] data;
            data = std::exchange(other.data, nullptr);
            size = std::exchange(other.size, 0);
            capacity = std::exchange(other.capacity, 0);
            strategy = other.strategy;
        }
        return *this;
    }

    virtual ~TNCDynamicVector() {
        delete[] data;
        data = nullptr;
        size = 0;
        capacity = 0;
    }

    // Sets the size; reallocates when the strategy asks for more room, or for less room and
    // `shrink` is true. A negative size is taken as 0. If the allocation (or, for the keeping
    // variant, the copy) throws, the vector keeps its old array, capacity and size.
    virtual void SetSize(int newSize, bool shrink) { Resize(newSize, shrink, false); }

protected:
    static T* Allocate(int count) { return count > 0 ? new T[static_cast<std::size_t>(count)] : nullptr; }

    template <class Copier = TMemoryCopier> void Resize(int newSize, bool shrink, bool keepContent) {
        const int oldSize = size;
        newSize = std::max(newSize, 0);
        size = newSize;
        const int newCapacity = strategy.ComputeCapacity(capacity, newSize);
        if (newCapacity == capacity || (newCapacity < capacity && !shrink))
            return;
        T* newData = nullptr;
        try {
            newData = Allocate(newCapacity);
            if (keepContent && data != nullptr && newData != nullptr)
                Copier::Copy(data, newData, std::min(newCapacity, oldSize));
        } catch (...) {
            delete[] newData;
            size = oldSize;
            throw;
        }
        delete[] data;
        data = newData;
        capacity = newCapacity;
    }
};

// A resizable array that keeps its first elements over a resize, copying them with `Copier`.
template <class T, class Strategy = CStepGrowthStrategy, class Copier = TEqualOperatorCopier>
class TDynamicVector : public TNCDynamicVector<T, Strategy> {
    using Base = TNCDynamicVector<T, Strategy>;

public:
    TDynamicVector() = default;
    explicit TDynamicVector(int count) : Base(count) {}

    TDynamicVector(int count, const T* items) : Base(count) {
        if (items != nullptr && this->data != nullptr)
            Copier::Copy(items, this->data, this->size);
    }

    // A copy holds exactly the other's elements and always has the default step.
    TDynamicVector(const TDynamicVector& other) : Base(other.size) {
        if (this->data != nullptr)
            Copier::Copy(other.data, this->data, other.size);
    }

    TDynamicVector(TDynamicVector&& other) noexcept = default;

    TDynamicVector& operator=(const TDynamicVector& other) {
        if (this != &other) {
            TDynamicVector copy(other);
            std::swap(this->data, copy.data);
            std::swap(this->size, copy.size);
            std::swap(this->capacity, copy.capacity);
        }
        return *this;
    }

    TDynamicVector& operator=(TDynamicVector&& other) noexcept = default;

    ~TDynamicVector() override = default;

    void SetSize(int newSize, bool shrink) override { this->template Resize<Copier>(newSize, shrink, true); }

    // Trades elements and storage with `other` in constant time, allocating nothing.
    void Swap(TDynamicVector& other) noexcept {
        std::swap(this->data, other.data);
        std::swap(this->size, other.size);
        std::swap(this->capacity, other.capacity);
    }
};

// A plain owned array with a capacity and a count, for places that never resize.
template <class T> class TSizedArray {
public:
    int capacity = 0;
    int count = 0;
    T* data = nullptr; // owned, array new

    TSizedArray() = default;

    TSizedArray(const TSizedArray& other) : capacity(other.count), count(other.count) {
        if (other.count > 0) {
            data = new T[static_cast<std::size_t>(other.count)];
            for (int i = 0; i < other.count; ++i)
                data[i] = other.data[i];
        } else {
            capacity = count = 0;
        }
    }

    TSizedArray& operator=(const TSizedArray&) = delete;

    ~TSizedArray() {
        delete[] data;
        data = nullptr;
    }
};

} // namespace Orvik::Core
