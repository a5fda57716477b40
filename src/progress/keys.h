#pragma once

#include "platform/render/quality_settings.h"

// Every key of the preference store that the game reads or writes, spelled once, and the values
// that scenes hand each other under them. The store is the game's memory between scenes and
// launches (docs/stored-keys.md lists who writes and who reads each); code names the constants here, never
// the strings.
namespace progress {

// What the menus hand the level.
inline constexpr const char* kLevel = "Level";                          // int: the level to play, from 1
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";        // int: levels 1 to this are open
inline constexpr const char* kVehicle = "Vehicle";                      // int: the chosen vehicle, from 1
inline constexpr const char* kPlayMode = "PlayMode";                    // string: kCareerMode or free mode
inline constexpr const char* kSelectedModeIndex = "SelectedModeIndex";  // int 1..4 of the mode screen
inline constexpr const char* kEnvironmentMode = "EnvironmentMode";      // string: "Desert", "City", ...
inline constexpr const char* kWeatherMode = "WeatherMode";              // string: "Day", "Night", "Rain"
inline constexpr const char* kMode = "Mode";    // string: "Day" or "Night", the look of a level
inline constexpr const char* kState = "State";  // string: "LevelSelection" opens the menu on the level list

// The currencies.
inline constexpr const char* kCash = "Cash";
inline constexpr const char* kGold = "Gold";
inline constexpr const char* kPoints = "Points";
inline constexpr const char* kStar = "Star";

// The settings.
inline constexpr const char* kControls = "Controls";              // string: "Steering", "Tilt", "Buttons"
inline constexpr const char* kControllerType = "ControllerType";  // int: 0 buttons, 1 tilt, 2 wheel
inline constexpr const char* kQualityLevel = "QualityLevel";      // string: "Low", "Medium", "High"
inline constexpr const char* kQuality = "Quality";                // int: the quality switch, 1 on
inline constexpr const char* kShowSettingDialogue = "ShowSettingDialogue";  // int: 1 once closed
inline constexpr const char* kSound = "Sound";                              // int: 1 on
inline constexpr const char* kMusic = "Music";                              // int: not 0 on
inline constexpr const char* kTiltLevel = "TiltLevel";                      // string "x y z" in g: level tilt
inline constexpr const char* kTiltSensitivity = "TiltSensitivity";          // int: percent
// The engine's own quality level (0..3), which it keeps across launches.
inline constexpr const char* kEngineQualityLevel = platform::QualitySettings::kStoredKey;

// The rest.
inline constexpr const char* kRateUs = "RateUs";        // int: 1 once the rate button was pressed
inline constexpr const char* kRemoveAds = "RemoveAds";  // int: 1 once ads are to go
inline constexpr const char* kName = "Name";            // string: the player's name on a ticket
inline constexpr const char* kBestScoreOneWay = "bestScoreOneWay";
inline constexpr const char* kBestScoreTwoWay = "bestScoreTwoWay";
inline constexpr const char* kBestScoreTimeAttack = "bestScoreTimeAttack";
inline constexpr const char* kBestScoreBomb = "bestScoreBomb";
// The bests of career level N, under these followed by N: the most stars (int 1..3) and the fewest
// whole seconds (int) it was won in; nothing before it is won (progress::Progress::best).
inline constexpr const char* kBestStarsPrefix = "BestStars";
inline constexpr const char* kBestTimePrefix = "BestTime";
// The fastest time attack win of career level N, under this followed by N: int hundredths of a
// second (its ghost is the data folder's ghost_level_NN.dat).
inline constexpr const char* kTimeAttackBestPrefix = "TimeAttackBest";
// A garage purchase the save file may not hold yet (economy::Purchase).
inline constexpr const char* kPendingPurchase = "PendingPurchase";

// Values.
inline constexpr int kTimeAttackMode = 3;                  // kSelectedModeIndex of time attack
inline constexpr const char* kCareerMode = "CarrierMode";  // kPlayMode of the career
inline constexpr const char* kFreeMode = "FreeMode";       // kPlayMode of the free run
inline constexpr const char* kSteering = "Steering";       // kControls: the on-screen wheel
inline constexpr const char* kTilt = "Tilt";
inline constexpr const char* kButtons = "Buttons";
inline constexpr const char* kRain = "Rain";    // kWeatherMode of a rainy level
inline constexpr const char* kDay = "Day";      // kMode and kWeatherMode of a level by day
inline constexpr const char* kNight = "Night";  // kMode and kWeatherMode of a level at night
inline constexpr const char* kLow = "Low";      // kQualityLevel
inline constexpr const char* kMedium = "Medium";
inline constexpr const char* kHigh = "High";

}  // namespace progress
