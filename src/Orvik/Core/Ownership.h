// Explicit ownership: IDestroy lets an owner keep and delete objects of unrelated types, and
// TOwnership holds one object that it deletes only when told it owns it.
#pragma once

#include <utility>

namespace Orvik::Core {

class IDestroy {
public:
    virtual ~IDestroy() = default;
};

// A holder seen without its type: the held pointer, untyped.
class IVoid : public virtual IDestroy {
public:
    virtual void* GetPointer() = 0;
    virtual const void* GetPointer() const = 0;
};

// Holds one object with an ownership flag: 1 owns it (deleted with the holder or when replaced),
// any other value borrows it. Setting the flag to 0 gives an owned object up before the holder goes.
template <class T> class TOwnership : public virtual IVoid {
public:
    static constexpr int kOwned = 1;
    static constexpr int kNotOwned = 0;

    explicit TOwnership(T* object = nullptr, int ownership = kNotOwned) : m_object(object), m_ownership(ownership) {}
    ~TOwnership() override { DeleteOwned(); }

    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;
    // Moving hands the object and its ownership over; the source is left empty and borrowing.
    TOwnership(TOwnership&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_ownership(std::exchange(other.m_ownership, kNotOwned)) {}
    TOwnership& operator=(TOwnership&& other) noexcept {
        if (this != &other) {
            DeleteOwned();
            m_object = std::exchange(other.m_object, nullptr);
            m_ownership = std::exchange(other.m_ownership, kNotOwned);
        }
        return *this;
    }

    // Deletes the held object when owned, then holds the new one. The object it already holds is
    // never deleted: giving it again only changes the ownership.
    void SetObject(T* object, int ownership) {
        if (object != m_object)
            DeleteOwned();
        m_object = object;
        m_ownership = ownership;
    }

    T* GetObject() const { return m_object; }
    int GetOwnership() const { return m_ownership; }
    void SetOwnership(int ownership) { m_ownership = ownership; }

    void* GetPointer() override { return const_cast<void*>(static_cast<const void*>(m_object)); }
    const void* GetPointer() const override { return m_object; }

private:
    void DeleteOwned() {
        if (m_ownership == kOwned)
            delete m_object; // deleting null does nothing
    }

    T* m_object;
    int m_ownership;
};

} // namespace Orvik::Core
