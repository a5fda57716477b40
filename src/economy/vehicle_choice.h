#pragma once

#include <cstdint>
#include <functional>

namespace economy {

// The vehicle (0-based) that the garage shows and a level plays for the stored "Vehicle" number
// among `count` vehicles: the stored one when the player owns it; otherwise, as after a damaged
// save file was set aside or a number from elsewhere, the owned vehicle with the highest number
// (the player's latest purchase); vehicle 1 when `owned` says none is owned.
std::int32_t playableVehicleIndex(std::int32_t stored, std::int32_t count,
                                  const std::function<bool(std::int32_t)>& owned);

}  // namespace economy
