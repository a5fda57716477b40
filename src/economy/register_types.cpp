#include "economy/register_types.h"

#include "economy/economy_manager.h"

namespace economy {

void registerEconomyTypes() {
    platform::types().add<EconomyManager>();
}

}  // namespace economy
