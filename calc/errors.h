// The error tree of the calculator. Every failure of a conversion or of the
// VAT arithmetic is one of these objects; the window shows its message() in
// the error box and carries on. The class names are shown to the user only in
// the start-up failure box, through kind().
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace calc {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string &message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }
    virtual const char *kind() const noexcept { return "Exception"; }

private:
    std::string message_;
};

// A text that is not a number of the kind asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char *kind() const noexcept override { return "EConvertError"; }
};

// Errors the processor signals; only the floating-point ones occur here.
class EExternal : public Exception {
public:
    using Exception::Exception;
    const char *kind() const noexcept override { return "EExternal"; }
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
    const char *kind() const noexcept override { return "EMathError"; }
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
    const char *kind() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    const char *kind() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
    const char *kind() const noexcept override { return "EOverflow"; }
};

// The whole message of any error a handler catches, as the core made it:
// what() would stop at the first NUL of a pasted text.
inline std::string MessageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message();
    return error.what();
}

// The class name the start-up failure box shows; an error from outside the
// core has no name that reads the same in every compiler.
inline const char *KindOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->kind();
    return "std::exception";
}

}  // namespace calc
