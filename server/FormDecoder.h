#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Server {

using Form = std::map<std::string, std::string>;

// Decodes an application/x-www-form-urlencoded body ("+" is a blank, "%XX" a
// byte). Returns the error text, or empty text when the body was well formed.
// A field given twice is an error: the backend never guesses which one was meant.
std::string DecodeForm(std::string_view body, Form& out);

}  // namespace Server
