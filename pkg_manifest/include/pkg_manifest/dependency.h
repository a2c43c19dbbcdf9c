#pragma once

#include <string>
#include <variant>
#include <vector>

#include "pkg_manifest/key_value.h"

// A package from a package server, given by a version constraint.
struct HostedDependency {
  std::string name;
  VersionConstraint constraint;
  KeyValue<UriReference> hosted{"hosted", true};
};

// A package that an SDK provides.
struct SdkDependency {
  std::string name;
  std::optional<std::string> sdk;
};

// A package in a local folder.
struct PathDependency {
  std::string name;
  std::optional<UriReference> path;
};

// A package in a git repository.
struct GitDependency {
  std::string name;
  std::optional<UriReference> url;
  KeyValue<std::string> ref{"ref", true};
  KeyValue<std::string> path{"path", true};
};

using Dependency = std::variant<HostedDependency, SdkDependency, PathDependency, GitDependency>;

std::string sortKey(const Dependency& dependency);
void toJson(const Dependency& dependency, OrderedJson& map);

// A keyed list of dependencies; every dependency section of the manifest is one.
struct DependencyList {
  std::string key;
  std::optional<std::vector<Dependency>> value;

  explicit DependencyList(std::string key) : key(std::move(key)) {}
  bool isPresent() const { return value.has_value(); }
  bool isEmpty() const { return !value || value->empty(); }
  void toJson(OrderedJson& map) const;
};

using Dependencies = DependencyList;
using DevDependencies = DependencyList;
using DependencyOverrides = DependencyList;
using KivDependencies = DependencyList;
using KivDevDependencies = DependencyList;
using KivDependencyOverrides = DependencyList;
