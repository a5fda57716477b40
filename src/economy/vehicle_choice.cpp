/*
 * Turns the stored 1-based number into a 0-based index: 3 of 5 asks owned(2), and if that is
 * false, tries 4 down to 0.
 */
#include "economy/vehicle_choice.h"

namespace economy {

std::int32_t playableVehicleIndex(std::int32_t stored, std::int32_t count,
                                  const std::function<bool(std::int32_t)>& owned) {
    if (stored >= 1 && stored <= count && owned(stored - 1)) {
        return stored - 1;
    }
    for (std::int32_t i = count - 1; i >= 0; --i) {
        if (owned(i)) {
            return i;
        }
    }
    return 0;
}

}  // namespace economy
