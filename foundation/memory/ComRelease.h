// Releasing a COM interface pointer that the code holds one reference on.
#pragma once

// Calls Release once on a non-null object and nulls the pointer, so that releasing again (or a
// release in a destructor after an early one) does nothing.
template <typename T>
void ReleaseCom(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
