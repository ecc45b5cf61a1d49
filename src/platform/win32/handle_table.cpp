/*
 * Owns the window-system objects in a map and gives each a number from a rising counter.
 */
#include "platform/win32/handle_table.h"

namespace win32 {

HANDLE HandleTable::add(std::unique_ptr<Object> object) {
    // Skip 0 and the values that stand for special windows (HWND_TOPMOST and friends).
    do {
        // The first handle is 0x101, since next_ starts at 0x100 and rises before use. After a
        // wrap, numbers still in use are skipped.
        ++next_;
    } while (next_ == 0 || next_ >= 0xFFFFFF00u || objects_.contains(next_));
    objects_.emplace(next_, std::move(object));
    return next_;
}

Object* HandleTable::find(HANDLE handle, ObjectKind kind) const {
    auto it = objects_.find(handle);
    // The kind check is what makes the static_cast in get() valid.
    if (it == objects_.end() || it->second->kind() != kind) return nullptr;
    return it->second.get();
}

bool HandleTable::remove(HANDLE handle) { return objects_.erase(handle) > 0; }

std::size_t HandleTable::alive(ObjectKind kind) const {
    std::size_t n = 0;
    for (const auto& [handle, object] : objects_) n += object->kind() == kind;
    return n;
}

HandleTable& handles() {
    static HandleTable table;
    return table;
}

}  // namespace win32
