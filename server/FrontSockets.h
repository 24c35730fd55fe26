#pragma once

#include <sys/socket.h>

#include <string>

namespace Server {

// The few socket chores of the backend's network front (HttpFront).

// An answer the front gives before any request thread sees the request: JSON
// like the backend's other refusals, closing the connection.
std::string FrontRefusal(int status, const std::string& reason);

// The address as text, an IPv4 client of a dual-stack socket as plain IPv4.
std::string AddressText(const sockaddr_storage& address, int& port);

// Sends what the socket takes now of bytes[from…], without waiting; the bytes
// sent, or -1 when the connection has failed.
long SendSome(int fd, const std::string& bytes, std::size_t from);

}  // namespace Server
