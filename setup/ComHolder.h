// A COM pointer released when its holder goes out of scope.
#pragma once

template <typename T>
class ComHolder {
public:
    ComHolder() = default;
    ~ComHolder()
    {
        if (m_object)
            m_object->Release();
    }
    ComHolder(const ComHolder&) = delete;
    ComHolder& operator=(const ComHolder&) = delete;
    T* Get() const { return m_object; }
    T** Out() { return &m_object; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_object); }
    T* operator->() const { return m_object; }

private:
    T* m_object = nullptr;
};
