/*
 * Maps customers to the marker text that names them and back, with Generic as the answer when no
 * marker matches.
 */
#include "pellmoor/customer.h"

namespace CustomerExtension {

std::string marker(Customer customer) {
  switch (customer) {
    case Customer::Tovik:
      return "Tovik";
    case Customer::Bramwick:
      return "Bramwick";
    case Customer::Generic:
      break;
  }
  return "";
}

bool groupsPackages(Customer customer) {
  return customer != Customer::Generic;
}

std::string toString(Customer customer) {
  return enumText(customer);
}

// The marker must be a whole folder name with a slash on both sides: "/data/Tovik/job" gives
// Tovik, but "/data/Tovik" gives Generic.
Customer fromPath(std::string_view path) {
  for (const Customer customer : enumValues<Customer>()) {
    if (path.find("/" + marker(customer) + "/") != std::string_view::npos) return customer;
  }
  return Customer::Generic;
}

Customer fromMarker(std::string_view text) {
  for (const Customer customer : enumValues<Customer>()) {
    if (marker(customer) == text) return customer;
  }
  return Customer::Generic;
}

}  // namespace CustomerExtension
