#pragma once

#include <string>

// The application at the top of the screen tree, through which screens read
// and write the operator's stored choices ("cookies").
class IApplication {
 public:
  virtual ~IApplication() = default;
  // The stored text, or "" for a key never stored.
  virtual std::string getCookie(const std::string& key) = 0;
  virtual void setCookie(const std::string& key, const std::string& value) = 0;
};

// The application object provided (as IApplication) at or above the
// navigator's position; null before the screen tree exists, after it ended,
// or when none is provided.
IApplication* kivApplicationFromNavigator();
