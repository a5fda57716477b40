#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataFolder;

// One custom event as it was sent.
struct AnalyticsEvent {
    std::string time;  // UTC, "2024-05-01T12:00:00.250Z"
    std::string name;
};

// Custom analytics events by name. Each event is kept in memory for the run (tests and input
// scripts ask whether one was sent), written to the debug log and, once a data folder is set,
// appended to analytics.jsonl there as one JSON object a line: {"time": "...", "name": "..."}.
class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Largest analytics.jsonl: past it the file becomes "analytics.jsonl.1" (replacing the older
    // copy) and a new one starts.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // Appends later events to the folder's analytics.jsonl; without a folder they stay in memory.
    void setFolder(const DataFolder& folder, std::uintmax_t maxBytes = kMaxFileBytes);
    void clearFolder();

    void customEvent(std::string_view name);

    // True when an event of exactly this name was sent since the run began.
    bool sent(std::string_view name) const;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // Forgets the events of the run (tests).
    void clearEvents() { events_.clear(); }

private:
    void append(const AnalyticsEvent& event);

    std::filesystem::path file_;
    std::uintmax_t maxBytes_ = kMaxFileBytes;
    std::vector<AnalyticsEvent> events_;
    bool writeFailing_ = false;  // a failing file is reported once until it works again
};

class World;

// The analytics a world's components send to: the one the game handed it, else one of the
// world's own that keeps its events in memory.
Analytics& analytics(World& world);
// Hands `analytics` to the world; nullptr gives it a fresh one in memory.
void setAnalytics(World& world, std::shared_ptr<Analytics> analytics);

// The event as its line in analytics.jsonl, without the line end.
std::string analyticsLine(const AnalyticsEvent& event);

}  // namespace platform
