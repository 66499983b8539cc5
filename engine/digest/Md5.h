#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// MD5 of the bytes of utf8Text as 32 lowercase hex digits ("" gives d41d8cd98f00b204e9800998ecf8427e).
/// For matching ids and checksums the back-ends expect, never for anything secret. Returns an empty
/// string, with an error logged, if the crypto library refuses MD5 (a FIPS-only build).
std::string Md5Hex(std::string_view utf8Text);

} // namespace Engine
