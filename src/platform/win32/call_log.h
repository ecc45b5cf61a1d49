// A record of the device-context and picture calls, for tests that check the
// order and arguments of what a routine called.
//
// Does: when enabled, each call of device_context.h, DeleteObject and
// OleCreatePictureIndirect appends its name, the arguments that matter
// (handles and numbers; records by their key fields) and its result.
// Does not: record pointers or buffers, or anything while disabled.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace win32 {

struct CallRecord {
    std::string name;
    std::vector<std::int64_t> args;
    std::int64_t result = 0;
    bool operator==(const CallRecord&) const = default;
};

class CallLog {
public:
    void enable(bool on = true) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void clear() { entries_.clear(); }
    const std::vector<CallRecord>& entries() const { return entries_; }
    // The names alone, in order.
    std::vector<std::string> names() const;

    void add(const char* name, std::initializer_list<std::int64_t> args, std::int64_t result);

private:
    bool enabled_ = false;
    std::vector<CallRecord> entries_;
};

// The layer's log (held with the rest of the layer's state, device_context.cpp).
CallLog& callLog();

// Records the call when the log is on and hands `result` back.
template <class R>
R logged(const char* name, std::initializer_list<std::int64_t> args, R result) {
    CallLog& log = callLog();
    if (log.enabled()) log.add(name, args, static_cast<std::int64_t>(result));
    return result;
}

}  // namespace win32
