// A control array: like controls addressed by index, sharing their handlers,
// which receive the index.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/forms/runtime_error.h"

namespace forms {

template <class T>
class ControlArray {
public:
    template <class... Args>
    T& add(std::int16_t index, Args&&... args) {
        auto& slot = elements_[index];
        slot = std::make_unique<T>(std::forward<Args>(args)...);
        return *slot;
    }
    // An index with no element raises "Control array element doesn't exist"
    // as an invalid property value.
    T& operator()(std::int16_t index) const {
        auto it = elements_.find(index);
        if (it == elements_.end()) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Index");
        return *it->second;
    }
    std::size_t size() const { return elements_.size(); }
    template <class F>
    void forEach(F f) const {
        for (const auto& [index, element] : elements_) f(index, *element);
    }

private:
    std::map<std::int16_t, std::unique_ptr<T>> elements_;
};

}  // namespace forms
