#pragma once
// The author's telephone number, the one About shows, its QR code carries and the failure
// message asks the user to call. A number of the range kept for fiction, so that nobody
// real is ever called.

namespace quillet {

inline constexpr char AuthorTelephoneNumber[] = "+1 (202) 555-0143";

}  // namespace quillet
