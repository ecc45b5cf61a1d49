/*
 * Gives each error number its fixed text and builds the exception's message from that text and the
 * optional detail.
 */
#include "platform/forms/runtime_error.h"

namespace forms {

std::string describe(ErrorNumber number) {
    switch (number) {
        case ErrorNumber::Overflow: return "Overflow";
        case ErrorNumber::DivisionByZero: return "Division by zero";
        case ErrorNumber::FileNotFound: return "File not found";
        case ErrorNumber::PathFileAccess: return "Path/File access error";
        case ErrorNumber::InvalidPropertyValue: return "Invalid property value";
        case ErrorNumber::EntryPointNotFound: return "Specified DLL function not found";
        case ErrorNumber::InvalidPicture: return "Invalid picture";
    }
    // Reached only by a value cast to the enum that matches no case above.
    return "Application-defined or object-defined error";
}

// FileNotFound with detail "a.bmp" reads "File not found: a.bmp". The base is built first, so it
// copies the detail before the last initialiser moves it away.
RuntimeError::RuntimeError(ErrorNumber number, std::string detail)
    : std::runtime_error(detail.empty() ? describe(number) : describe(number) + ": " + detail),
      number_(number),
      detail_(std::move(detail)) {}

std::string RuntimeError::Description() const { return describe(number_); }

}  // namespace forms
