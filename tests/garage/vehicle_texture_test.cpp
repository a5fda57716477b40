/*
 * Covers two ways of putting a texture from a list on materials: an index handed in by the caller,
 * and the stored vehicle number read as the scene starts. In both, an index outside the list
 * leaves the materials as they were. The textures are blank and compared by pointer.
 */
#include "garage/vehicle_texture.h"

#include <gtest/gtest.h>

#include "garage/register_types.h"
#include "garage/set_bike_textures.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"

namespace {

using platform::Material;
using platform::Texture;

// Makes separate objects rather than copies of one pointer, since equal pointers would not show
// which entry was picked.
std::vector<std::shared_ptr<Texture>> textures(int count) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::make_shared<Texture>());
    }
    return out;
}

TEST(VehicleTexture, SetsThePickedTextureAndIgnoresAnIndexOutsideTheList) {
    platform::World world;
    auto* paint = world.createObjectWith<garage::VehicleTexture>("Paint");
    paint->material = std::make_shared<Material>();
    paint->textures = textures(3);
    const auto before = std::make_shared<Texture>();
    paint->material->mainTexture = before;
    // Just outside both ends of a list of three, whose valid indices are 0 to 2.
    for (int index : {-1, 3}) {
        paint->SetTexture(index);
        EXPECT_EQ(paint->material->mainTexture, before);
    }
    paint->SetTexture(0);
    // Picking the same texture twice must keep it, not switch it off.
    paint->SetTexture(0);
    EXPECT_EQ(paint->material->mainTexture, paint->textures[0]);
    paint->SetTexture(2);
    EXPECT_EQ(paint->material->mainTexture, paint->textures[2]);
}

TEST(SetBikeTextures, GivesTheStoredVehiclesTextureToAllThreeMaterials) {
    struct Case {
        bool stored;
        int vehicle;
        int expected;  // -1: nothing changes
    };
    garage::registerGarageTypes();
    // The stored number counts from 1 and the five textures from 0: stored 3 picks index 2, stored
    // 6 gives 5, one past the end, and stored 0 gives -1.
    for (Case c :
         {Case{true, 3, 2}, Case{true, 1, 0}, Case{false, 0, -1}, Case{true, 6, -1}, Case{true, 0, -1}}) {
        SCOPED_TRACE(c.vehicle);
        platform::World world;
        if (c.stored) {
            platform::prefs(world).setInt("Vehicle", c.vehicle);
        }
        auto* bike = world.createObjectWith<garage::SetBikeTextures>("Environment");
        bike->textures = textures(5);
        const auto before = std::make_shared<Texture>();
        for (auto* mat : {&bike->mat1, &bike->mat2, &bike->mat3}) {
            *mat = std::make_shared<Material>();
            (*mat)->mainTexture = before;
        }
        world.step(1.0f / 60);
        // index takes the computed value even if the list has no such entry: stored 6 leaves 5
        // here while the materials keep their old texture.
        EXPECT_EQ(bike->index, c.stored ? c.vehicle - 1 : -1);
        const auto expected = c.expected < 0 ? before : bike->textures[static_cast<std::size_t>(c.expected)];
        for (auto* mat : {&bike->mat1, &bike->mat2, &bike->mat3}) {
            EXPECT_EQ((*mat)->mainTexture, expected);
        }
        // A later change of the stored vehicle has no effect in the same scene.
        platform::prefs(world).setInt("Vehicle", 1);
        world.step(1.0f / 60);
        EXPECT_EQ(bike->mat1->mainTexture, expected);
    }
}

}  // namespace
