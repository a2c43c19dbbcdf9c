/*
 * Gives back a handle to a closed four-corner path, reusing an earlier one when exactly the same
 * corners come again. The engine's map leads from the eight coordinates to a handle, but a hit
 * counts only while the stored segments still match the corners. Otherwise a new path is added and
 * its handle overwrites the map entry.
 */
#include "rectangle_path.h"

#include <memory>

#include "engine.h"

namespace pdfengine {

namespace {

bool outlines(const PathDefinition& path, const std::array<Point, 4>& corners) {
  // Five segments are expected: a move, three lines and a close. Checking the size first keeps the
  // indexing below in range.
  if (path.segments.size() != corners.size() + 1) return false;
  for (size_t i = 0; i < corners.size(); ++i) {
    const PathSegment& segment = path.segments[i];
    if (segment.kind != (i == 0 ? PathSegment::Move : PathSegment::Line) ||
        segment.p1.x != corners[i].x || segment.p1.y != corners[i].y)
      return false;
  }
  return path.segments.back().kind == PathSegment::Close;
}

}  // namespace

int rectanglePath(Engine& e, const std::array<Point, 4>& corners) {
  std::array<double, 8> key{};
  for (size_t i = 0; i < corners.size(); ++i) {
    key[2 * i] = corners[i].x;
    key[2 * i + 1] = corners[i].y;
  }
  auto cached = e.rectanglePaths.find(key);
  if (cached != e.rectanglePaths.end()) {
    // Still the untouched rectangle (the caller may have deleted or extended it).
    const PathDefinition* path = e.paths.find(cached->second);
    if (path && outlines(*path, corners)) return cached->second;
  }
  auto path = std::make_unique<PathDefinition>();
  path->segments.push_back({PathSegment::Move, corners[0], {}, {}});
  for (size_t i = 1; i < corners.size(); ++i)
    path->segments.push_back({PathSegment::Line, corners[i], {}, {}});
  path->segments.push_back({PathSegment::Close, corners[0], {}, {}});
  path->start = path->current = corners[0];
  path->hasCurrent = true;
  const int handle = e.paths.add(std::move(path));
  e.rectanglePaths[key] = handle;
  return handle;
}

}  // namespace pdfengine
