/*
 * Adds the ad and sign-in components to the platform's type registry in one call, which must come
 * before loading a scene that names them.
 */
#include "ads/register_types.h"

#include "ads/admob.h"
#include "ads/ads.h"
#include "ads/free_cash_admob.h"
#include "ads/free_cash_orvex.h"
#include "ads/gpgs_auntication.h"
#include "ads/orvex_ads.h"

namespace ads {

void registerAdsTypes() {
    platform::types().add<Ads>();
    platform::types().add<Admob>();
    platform::types().add<OrvexAds>();
    platform::types().add<FreeCashOrvex>();
    platform::types().add<FreeCashAdmob>();
    platform::types().add<GPGSAuntication>();
}

}  // namespace ads
