#pragma once

#include <stdexcept>

// A JSON value that does not have the type a record requires; the message
// names the member.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
