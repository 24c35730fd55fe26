#pragma once

#include <string>

namespace Server {

// The compressed forms a file may be sent in, best first.
enum class ContentCoding { Brotli, Gzip, Identity };

// The token of Content-Encoding ("br", "gzip"); empty for the file as it is.
const char* CodingToken(ContentCoding coding);

// Whether an Accept-Encoding header accepts the coding ("gzip;q=0" refuses it,
// "*" stands for every coding it does not name). The file as it is is always
// acceptable here: a client that refuses it still gets it rather than nothing.
bool Accepts(const std::string& acceptEncoding, ContentCoding coding);

// The data compressed quickly enough to make on a file's first request (gzip
// level 6, brotli quality 5); empty when compressing failed.
std::string Compressed(ContentCoding coding, const std::string& data);

}  // namespace Server
