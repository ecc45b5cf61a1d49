// The one table of window-system objects: windows, device contexts, bitmaps
// and palettes, each reached by a small integer handle. Tests count what is
// alive, so a leak is a failing test.
//
// Does: allocate handles (never 0), look them up by kind, free them.
// Does not: reference-count (the picture object owns its bitmap and palette).
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/win32/types.h"

namespace win32 {

enum class ObjectKind { Window, DeviceContext, Bitmap, Palette };

class Object {
public:
    virtual ~Object() = default;
    virtual ObjectKind kind() const = 0;
};

class HandleTable {
public:
    HANDLE add(std::unique_ptr<Object> object);
    // The object behind `handle` if it is of `kind`, else null.
    Object* find(HANDLE handle, ObjectKind kind) const;
    template <class T>
    T* get(HANDLE handle) const {
        return static_cast<T*>(find(handle, T::Kind));
    }
    // Frees the object; false when no such handle is alive.
    bool remove(HANDLE handle);

    std::size_t alive() const { return objects_.size(); }
    std::size_t alive(ObjectKind kind) const;

private:
    std::unordered_map<HANDLE, std::unique_ptr<Object>> objects_;
    HANDLE next_ = 0x100;
};

// The process's table.
HandleTable& handles();

}  // namespace win32
