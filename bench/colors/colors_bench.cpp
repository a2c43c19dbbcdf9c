// Building the six colour tables and colorsInit, as a fresh thread does at
// start-up, against a peer that builds the same rows from a JSON text with
// nlohmann::json into a vector and a hash map. Both run in this process.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <pkg_core/number_text.h>
#include <nlohmann/json.hpp>

#include "pkg_colors/color_tables.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The tables exist once per thread, so each round builds them in a new one.
double timeOurBuild() {
  double elapsed = 0;
  std::thread([&] {
    const auto start = Clock::now();
    colorsInit();
    elapsed = millisecondsSince(start);
  }).join();
  return elapsed;
}

// The same rows as a JSON document: one array of [hex, sort key, name] rows per table.
std::string rowsAsJson() {
  nlohmann::json tables = nlohmann::json::array();
  std::thread([&] {
    for (const ColorTable* table : aCOLORS()) {
      nlohmann::json rows = nlohmann::json::array();
      for (const ColorEntry& e : table->colors())
        rows.push_back({e.hex(), e.sortName(), e.colorName()});
      tables.push_back(std::move(rows));
    }
  }).join();
  return tables.dump();
}

struct PeerTable {
  std::vector<std::array<std::string, 3>> rows;
  std::unordered_map<std::string, std::string> name2hex;
};

double timePeerBuild(const std::string& json, std::size_t& checksum) {
  const auto start = Clock::now();
  const nlohmann::json document = nlohmann::json::parse(json);
  std::vector<PeerTable> tables;
  for (const nlohmann::json& rows : document) {
    PeerTable table;
    table.rows.reserve(rows.size());
    for (const nlohmann::json& row : rows) {
      table.rows.push_back(
          {row[0].get<std::string>(), row[1].get<std::string>(), row[2].get<std::string>()});
    }
    for (const auto& row : table.rows) table.name2hex.emplace(row[2], row[0]);
    tables.push_back(std::move(table));
  }
  const double elapsed = millisecondsSince(start);
  for (const PeerTable& table : tables) checksum += table.name2hex.size();
  return elapsed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  constexpr int kRounds = 21;
  const std::string json = rowsAsJson();
  std::vector<double> ours, peer;
  std::size_t checksum = 0;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(timeOurBuild());
    peer.push_back(timePeerBuild(json, checksum));
  }
  const double oursMs = median(ours);
  const double peerMs = median(peer);
  const std::string report = "colour tables: six tables and colorsInit " + doubleToText(oursMs) +
                             " ms (median of " + intToText(kRounds) + ", target under 20 ms)\n" +
                             "peer: same " + intToText(std::int64_t(checksum / kRounds)) +
                             " rows parsed from JSON with nlohmann::json " + doubleToText(peerMs) +
                             " ms\nratio ours/peer: " + doubleToText(oursMs / peerMs) + "\n";
  std::fputs(report.c_str(), stdout);
  return oursMs < 20.0 ? 0 : 1;
}
