#pragma once

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "economy/vehicle_info.h"
#include "platform/store/nrbf_types.h"

// The save file "vehiclesInfo.dat": an object stream (MS-NRBF) whose root is an
// array of VehicleInfo, byte for byte as the standard .NET writer (BinaryFormatter) writes it;
// and its JSON Lines form for the command-line tools.
namespace economy {

// The library record's text: the assembly that declares the three record classes.
inline constexpr std::string_view kRecordsLibrary =
    "NitroYardRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kSaveFileName = "vehiclesInfo.dat";

// Largest array the loader accepts (the game has a few dozen vehicles): a null run of a few bytes
// can claim two billion slots, and the loader makes one slot per element.
inline constexpr std::int32_t kMaxSavedVehicles = 1 << 16;

// The records as the object stream's graph, and as its bytes. A record, stat or piece of
// equipment held by several slots or fields (one shared_ptr) is one object in the stream; each
// name is a string object of its own.
platform::nrbf::Graph vehiclesToGraph(const VehicleInfoArray& vehicles);
std::string encodeVehicles(const VehicleInfoArray& vehicles);

// Reads a save file's bytes. The root must be a single-dimensional array whose element type is
// the class "VehicleInfo" (any library); elements must be null or VehicleInfo objects, stats
// UpgradalbeVehicleValue and equipment EquipteableVehicleValue objects. Members are taken by
// name: order does not matter, unknown members are skipped, missing ones keep their defaults.
// Objects the file shares come back shared. Errors name the byte where the problem lies.
platform::nrbf::Result<VehicleInfoArray> decodeVehicles(std::string_view bytes);
platform::nrbf::Result<VehicleInfoArray> graphToVehicles(const platform::nrbf::Graph& graph);

// JSON: null for a null record, else an object with the record's field names as keys in field
// order, stats and equipment as nested objects (or null), the name as a string (or null).
nlohmann::ordered_json vehicleToJson(const VehicleInfo* vehicle);
// One line per slot, each ended by "\n".
std::string vehiclesToJsonLines(const VehicleInfoArray& vehicles);

struct JsonError {
    std::size_t line = 0;  // 1-based line of the JSON Lines text
    std::string message;   // "line 3: /speedValue/maxValue: expected a 32-bit integer, got 1.5"
};

// Every field is required and no other key is allowed; blank lines are skipped.
std::optional<VehicleInfo> vehicleFromJson(const nlohmann::json& j, std::string* why);
std::optional<VehicleInfoArray> vehiclesFromJsonLines(std::string_view text, JsonError* error);

// Reads and decodes a save file; on failure the message names the file and the byte.
std::optional<VehicleInfoArray> loadSaveFile(const std::filesystem::path& file, std::string* why);
// Encodes and writes a save file atomically (platform::writeFileAtomic).
std::optional<std::string> saveSaveFile(const std::filesystem::path& file, const VehicleInfoArray& vehicles);

// Backs `nitroyard save dump [FILE]`: writes the file's records as JSON Lines to `out`.
// Returns an error message, or nullopt on success.
std::optional<std::string> dumpSaveFile(const std::filesystem::path& file, std::ostream& out);
// Backs `nitroyard save write JSONL FILE`: reads JSON Lines from `jsonl` ("-": standard input)
// and writes them to `file` as a save file. Returns an error message, or nullopt on success;
// `badInput` (when given) tells a line of the JSON Lines that is refused from a failed read or write.
std::optional<std::string> writeSaveFile(const std::filesystem::path& jsonl,
                                         const std::filesystem::path& file, bool* badInput = nullptr);
std::optional<std::string> writeSaveFileFromText(std::string_view jsonLines,
                                                 const std::filesystem::path& file);

}  // namespace economy
