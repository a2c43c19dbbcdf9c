#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pkg_core/enum_names.h"

// The customer of a project, recognised from a folder named after it in the
// project's path. The two named customers group their pick lists into a
// general package and shop-specific packages, get split carrier lists and
// have their stacks renumbered in pick-list order.
enum class Customer { Tovik, Bramwick, Generic };

template <>
struct EnumNames<Customer> {
  static constexpr std::string_view type = "Customer";
  static constexpr std::array<std::string_view, 3> members = {"Tovik", "Bramwick", "Generic"};
};

namespace CustomerExtension {

// The name of the customer's folder in a project path; empty for Generic.
std::string marker(Customer customer);
bool groupsPackages(Customer customer);
// "Customer." + member name.
std::string toString(Customer customer);
// The first customer whose "/" + marker + "/" occurs in the path (letter case
// counts); Generic when none does.
Customer fromPath(std::string_view path);
// The customer whose marker equals the text exactly; Generic otherwise.
Customer fromMarker(std::string_view text);

}  // namespace CustomerExtension
