#include "platform/win32/call_log.h"

namespace win32 {

std::vector<std::string> CallLog::names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const CallRecord& record : entries_) names.push_back(record.name);
    return names;
}

void CallLog::add(const char* name, std::initializer_list<std::int64_t> args,
                  std::int64_t result) {
    entries_.push_back({name, std::vector<std::int64_t>(args), result});
}

}  // namespace win32
