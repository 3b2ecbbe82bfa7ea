#pragma once
// MD5 (RFC 1321) of a text, as 32 upper-case hexadecimal digits: the name
// XMP gives the extension of a JPEG's XMP packet.

#include <string>
#include <string_view>

namespace velmora {

std::string Md5Hex(std::string_view data);

}  // namespace velmora
