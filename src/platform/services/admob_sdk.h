#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/services/sdk_runtime.h"

// Stand-in for the first ad network's SDK: initialisation, the request builder, banner views,
// interstitials and rewarded ads. It behaves like the network in test mode: every ad is a test
// ad, loads take kAdLoadSeconds (AdsMode decides whether they fill), and every event reaches the
// game through the SdkRuntime in a later frame. Objects belong to the world current when they are
// made.
namespace platform::admob {

// The network's published test ids. Ads requested with them are always test ads.
inline constexpr const char* kTestApplicationId = "test-app-0000000000000000~0000000000";
inline constexpr const char* kTestBannerId = "test-unit-0000000000000000/1000000001";
inline constexpr const char* kTestInterstitialId = "test-unit-0000000000000000/1000000002";
inline constexpr const char* kTestRewardedId = "test-unit-0000000000000000/1000000003";
// The test device name that stands for any emulator.
inline constexpr const char* kSimulatorDevice = "SIMULATOR";

// Messages of the SDK's failure events.
inline constexpr const char* kNoFillMessage = "No fill";
inline constexpr const char* kNetworkErrorMessage = "Network error";
inline constexpr const char* kInvalidAdUnitMessage = "Invalid request: no ad unit id";
inline constexpr const char* kShowFailedMessage = "The ad failed to show";
inline constexpr const char* kAlreadyShowingMessage = "Another ad is already showing";

enum class Gender { Unknown, Male, Female };

struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    friend bool operator==(const Date&, const Date&) = default;
};

// What a load asks the network for.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    std::optional<Date> birthday;
    std::optional<bool> childDirected;  // none: not tagged
    std::vector<std::pair<std::string, std::string>> extras;

    class Builder;
};

// Builds a request step by step.
class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string device);
    Builder& addKeyword(std::string keyword);
    Builder& setGender(Gender gender);
    Builder& setBirthday(Date date);
    Builder& tagForChildDirectedTreatment(bool childDirected);
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

// The state of the SDK in one world, for tests and the dump.
class SdkState final : public System {
public:
    explicit SdkState(World&) {}
    bool initialized = false;
    std::string applicationId;
    bool pauseAppOnBackground = false;
    // The reward a watched rewarded ad grants.
    double rewardAmount = 10;
    std::string rewardType = "coins";
    // Loads asked for, of every kind.
    int loads = 0;
};
SdkState& state();

// Switches the option that pauses the app while it is in the background (honoured on iOS only).
void setPauseAppOnBackground(bool pause);
// Starts the SDK with the game's application id.
void initialize(std::string_view applicationId);

enum class AdSize { Banner, SmartBanner };  // 320 x 50, or the full screen width
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct Reward {
    double amount = 0;
    std::string type;
};

// A banner: loading it shows it at its position once it has loaded.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    // Takes the banner off the screen for good; it sends no further events.
    void destroy();

    bool destroyed() const { return life_->destroyed; }
    bool visible() const { return life_->bannerId != 0; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    const std::string& adUnitId() const { return adUnitId_; }
    const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

private:
    struct Life {
        BannerView* view = nullptr;
        bool destroyed = false;
        uint64_t bannerId = 0;
    };
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::optional<AdRequest> lastRequest_;
    Ref<SdkRuntime> runtime_;
    std::shared_ptr<Life> life_;
};

// A full-screen ad, shown once per load.
class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return life_->loaded; }
    void show();
    void destroy();

    bool destroyed() const { return life_->destroyed; }
    const std::string& adUnitId() const { return adUnitId_; }
    const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

private:
    struct Life {
        InterstitialAd* ad = nullptr;
        bool destroyed = false;
        bool loaded = false;
        uint64_t onScreen = 0;
    };
    std::string adUnitId_;
    std::optional<AdRequest> lastRequest_;
    Ref<SdkRuntime> runtime_;
    std::shared_ptr<Life> life_;
};

// A video that grants a reward when watched to the end, shown once per load.
class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string& message)> onAdFailedToShow;
    std::function<void(const Reward& reward)> onUserEarnedReward;
    std::function<void()> onAdClosed;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return life_->loaded; }
    void show();

    const std::string& adUnitId() const { return adUnitId_; }
    const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

private:
    struct Life {
        RewardedAd* ad = nullptr;
        bool destroyed = false;  // a rewarded ad is never destroyed, only dropped with its owner
        bool loaded = false;
        uint64_t onScreen = 0;
    };
    std::string adUnitId_;
    std::optional<AdRequest> lastRequest_;
    Ref<SdkRuntime> runtime_;
    std::shared_ptr<Life> life_;
};

}  // namespace platform::admob
