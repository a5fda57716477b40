#pragma once

namespace ads {

// Registers the ads and sign-in component classes with the scene loader and delayed calls by name.
void registerAdsTypes();

}  // namespace ads
