// Run-time errors of the forms runtime: an exception with the familiar number
// and description, raised by properties, arithmetic and file operations.
// Also the skip-on-error helper that the few error-handling routines use.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace forms {

enum class ErrorNumber : int {
    Overflow = 6,
    DivisionByZero = 11,
    FileNotFound = 53,
    PathFileAccess = 75,
    InvalidPropertyValue = 380,
    EntryPointNotFound = 453,
    InvalidPicture = 481,
};

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(ErrorNumber number, std::string detail = {});
    int Number() const { return static_cast<int>(number_); }
    // The standard description of the number, e.g. "Overflow".
    std::string Description() const;
    // What went wrong beyond the number, such as the path and the system's reason.
    const std::string& Detail() const { return detail_; }

private:
    ErrorNumber number_;
    std::string detail_;
};

std::string describe(ErrorNumber number);

// Runs one step; a step that throws is abandoned and remembered, and the
// next step runs. `failed()` tells whether any step threw since the start.
class SkipOnError {
public:
    template <class Step>
    bool run(Step&& step) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            failed_ = true;
            lastError_ = e.what();
            return false;
        }
    }
    bool failed() const { return failed_; }
    const std::string& lastError() const { return lastError_; }

private:
    bool failed_ = false;
    std::string lastError_;
};

}  // namespace forms
