/*
 * Checks the vehicles prefab of the menu against the gameplay prefabs and the garage's paint,
 * using the real asset files. One test walks the vehicles in order and compares names, models,
 * prices and starting stats; one measures the checker pattern on the painted meshes; one runs a
 * first frame and reads back the save file. They share a fixture that registers the types, sets
 * the assets folder and directs saves to a temporary folder, all of which must happen before
 * instantiate() loads the prefab. The static record list is cleared around each test, so no
 * records carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "economy/save_load_vehicles_data.h"
#include "economy/vehicle_data.h"
#include "economy/vehicle_save_file.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_files.h"
#include "platform/store/data_folder.h"
#include "support/game_log.h"
#include "support/temp_folder.h"

namespace {

using economy::SaveLoadVehiclesData;
using economy::VehicleData;

// The vehicles of the gameplay scene, in the order of the vehicle numbers.
const char* const kGameplayVehicles[] = {"runner", "runner_sport", "runner_rally", "hauler",
                                         "hauler_monster"};

// Reads the name of the root object straight from the prefab's JSON, without creating the vehicle.
// A root with no name gives an empty string, which the order test rejects.
std::string prefabName(const std::string& file) {
    std::ifstream in(std::string(NY_ASSETS) + "/prefabs/vehicles/" + file + ".json");
    return nlohmann::json::parse(in, nullptr, false).value("/root/name"_json_pointer, std::string());
}

// The garage's vehicles as the menu scene includes them: each with its record and its model.
class MenuVehicles : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerAllTypes();
        platform::scene::setAssetsFolder(world, NY_ASSETS);
        platform::setPersistentDataPath(dir.str());
        SaveLoadVehiclesData::vehiclesInfo.clear();
    }
    void TearDown() override {
        platform::setPersistentDataPath("");
        SaveLoadVehiclesData::vehiclesInfo.clear();
    }

    std::filesystem::path saveFile() const { return dir / "vehiclesInfo.dat"; }

    // Follows the child order, which is the order the tests compare. A child without VehicleData
    // leaves a null entry, so positions still match, and a missing parent gives an empty list.
    static std::vector<VehicleData*> vehiclesOf(const SaveLoadVehiclesData& saver) {
        std::vector<VehicleData*> out;
        platform::Object* parent = saver.VehiclesParent.get();
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            out.push_back(parent->child(i)->getComponent<VehicleData>());
        }
        return out;
    }

    // Reports a failed load with its error text and returns null, as ASSERT cannot be used in a
    // function with a result; the tests check the pointer themselves.
    SaveLoadVehiclesData* instantiate() {
        platform::scene::SceneError error;
        platform::Object* root =
            platform::scene::instantiatePrefab(world, "prefabs/menu/vehicles.json", nullptr, &error);
        EXPECT_NE(root, nullptr) << error.text();
        return root ? root->getComponent<SaveLoadVehiclesData>() : nullptr;
    }

    nytest::TempFolder dir;
    platform::World world;
    nytest::GameLog gameLog;
    std::vector<std::string>& gameLines = gameLog.lines;
};

TEST_F(MenuVehicles, ThePrefabHoldsTheGameplayVehiclesInOrder) {
    SaveLoadVehiclesData* saver = instantiate();
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->object().name(), "VehiclesParent");
    EXPECT_EQ(saver->VehiclesParent.get(), &saver->object());

    std::vector<VehicleData*> vehicles = vehiclesOf(*saver);
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(vehicles.size(), std::size(kGameplayVehicles));
    // Starts below zero so that the free first vehicle, at price 0, passes the strictly rising
    // check.
    std::int32_t lastPrice = -1;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const std::string name = prefabName(kGameplayVehicles[i]);
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        ASSERT_NE(vehicles[i], nullptr);
        EXPECT_EQ(vehicles[i]->object().name(), name);
        // The garage shows the model that plays, held still on the stand.
        platform::Object* model = vehicles[i]->object().find("Model");
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->getComponent<platform::Rigidbody>(), nullptr);
        EXPECT_TRUE(model->getComponent<platform::Rigidbody>()->isKinematic);
        const economy::VehicleInfo& info = *vehicles[i]->info;
        EXPECT_EQ(info.VehicleName, name);
        // The first is free and unlocked; each later one costs more and starts locked.
        EXPECT_EQ(info.VehicleLocked, i > 0);
        EXPECT_GT(info.Price, lastPrice);
        EXPECT_EQ(i == 0, info.Price == 0);
        lastPrice = info.Price;
        // The stats and their names are parallel arrays, so one index gives both the member and
        // the label for a failure.
        for (std::size_t s = 0; s < std::size(economy::kVehicleStats); ++s) {
            SCOPED_TRACE(economy::kVehicleStatNames[s]);
            const auto& stat = info.*economy::kVehicleStats[s];
            ASSERT_NE(stat, nullptr);
            // Together these checks keep 0 <= current < max <= 100, so each stat starts with room
            // left for an upgrade.
            EXPECT_LE(0, stat->currentValue);
            EXPECT_LT(stat->currentValue, stat->maxValue);
            EXPECT_LE(stat->maxValue, 100);
            EXPECT_GT(stat->upgradePrice, 0);
            EXPECT_EQ(stat->currentUpgradeNo, 0);
            EXPECT_GT(stat->maxUpgradeNo, 0);
        }
        ASSERT_NE(info.nos, nullptr);
        ASSERT_NE(info.turbo, nullptr);
        EXPECT_FALSE(info.nos->isEquipt);
        EXPECT_FALSE(info.turbo->isEquipt);
        EXPECT_GT(info.nos->equiptPrice, 0);
        EXPECT_GT(info.turbo->equiptPrice, 0);
    }
}

// Texels from the left (or top) edge to the first change of colour along the first row (column).
int firstRun(const platform::ImagePixels& image, bool across) {
    int n = across ? image.width : image.height;
    auto at = [&](int i) {
        // Four bytes per texel: in an image 64 wide, the fourth texel down (i = 3) starts at byte
        // 3 * 64 * 4 = 768. Only the first three bytes are compared, so a change in alpha alone
        // does not end the run.
        size_t k = static_cast<size_t>(across ? i : i * image.width) * 4;
        return std::vector<uint8_t>(image.rgba.begin() + static_cast<long>(k),
                                    image.rgba.begin() + static_cast<long>(k) + 3);
    };
    int run = 1;
    while (run < n && at(run) == at(0)) {
        ++run;
    }
    // An image with no change along the edge gives the full length n.
    return run;
}

// The garage's checker paint on each vehicle's body: on every painted face a check is as long as
// it is wide, and its sides meet square.
TEST_F(MenuVehicles, TheCheckerPaintIsSquareOnEveryBody) {
    // The material and the checker's path are read from the garage prefab, so the test follows the
    // paint that the garage really offers.
    std::ifstream in(std::string(NY_ASSETS) + "/prefabs/menu/garage.json");
    nlohmann::json garage = nlohmann::json::parse(in, nullptr, false);
    std::string material;
    std::string checker;
    for (const auto& c : garage["root"]["components"]) {
        if (c.value("type", "") == "VehicleTexture") {
            material = c.value("material", "");
            checker = c["textures"][2].get<std::string>();  // the third paint button's
        }
    }
    ASSERT_FALSE(checker.empty());
    std::string error;
    std::shared_ptr<platform::Texture> texture =
        platform::assets(world).load<platform::Texture>(checker, error);
    ASSERT_NE(texture, nullptr) << error;
    // The first square in the corner, in uv units; the squares all have its size.
    float checkU = static_cast<float>(firstRun(texture->image, true)) / static_cast<float>(texture->width());
    float checkV =
        static_cast<float>(firstRun(texture->image, false)) / static_cast<float>(texture->height());
    // A check of 8 texels in a texture 64 wide is 0.125 uv. An image of one colour would give 1,
    // so this also stops the test when there is no pattern to measure.
    ASSERT_LT(checkU, 0.5f);
    ASSERT_LT(checkV, 0.5f);

    SaveLoadVehiclesData* saver = instantiate();
    ASSERT_NE(saver, nullptr);
    int bodies = 0;
    for (VehicleData* vehicle : vehiclesOf(*saver)) {
        for (platform::MeshRenderer* r :
             vehicle->object().getComponentsInChildren<platform::MeshRenderer>(true)) {
            // Other parts, such as those with a different material, do not carry the paint and are
            // not measured.
            if (!r->material || r->material->path != material) {
                continue;
            }
            ++bodies;
            SCOPED_TRACE(vehicle->object().name());
            const platform::Mesh& m = r->sharedMesh();
            // A perfect square has stretch 1 and skew 0; the loop keeps the worst face, so one bad
            // triangle is enough to fail the body.
            float worstStretch = 1;
            float worstSkew = 0;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                platform::Vec3 p0 = m.positions[m.indices[i]];
                platform::Vec3 e1 = m.positions[m.indices[i + 1]] - p0;
                platform::Vec3 e2 = m.positions[m.indices[i + 2]] - p0;
                platform::Vec2 t0 = m.uvs[m.indices[i]];
                platform::Vec2 d1 = m.uvs[m.indices[i + 1]] - t0;
                platform::Vec2 d2 = m.uvs[m.indices[i + 2]] - t0;
                // Each edge is a mix of the two unknown directions: e1 = alongU * d1.x + alongV *
                // d1.y, and the same for e2 with d2. det is the determinant of that pair of
                // equations, and it is zero when the face has no area in uv space.
                float det = d1.x * d2.y - d2.x * d1.y;
                // Comes before the check on det, since a triangle without area shows no paint and
                // may well have no uv area either.
                if (platform::cross(e1, e2).length() < 1e-6f) {
                    continue;  // no area to paint
                }
                ASSERT_GT(std::abs(det), 1e-9f) << "a face with all its paint squeezed into a line";
                // Metres per uv unit along u and along v on this face.
                platform::Vec3 alongU = (e1 * d2.y - e2 * d1.y) * (1 / det);
                // With e1 = (2, 0, 0), d1 = (1, 0), e2 = (0, 0, 3) and d2 = (0, 1), det is 1,
                // alongU is (2, 0, 0) and alongV is (0, 0, 3).
                platform::Vec3 alongV = (e2 * d1.x - e1 * d2.x) * (1 / det);
                float width = alongU.length() * checkU;
                float height = alongV.length() * checkV;
                // The longer side over the shorter, so it is never below 1 whichever way the check
                // is stretched. For lengths of 2 and 3 per uv unit and checks of 0.125, the sides
                // are 0.25 and 0.375 and the stretch is 1.5.
                worstStretch = std::max(worstStretch, std::max(width, height) / std::min(width, height));
                // The absolute cosine of the angle between the sides, 0 at a right angle. The
                // limit of 0.05 below allows about 3 degrees off square.
                worstSkew = std::max(
                    worstSkew, std::abs(platform::dot(alongU, alongV)) / (alongU.length() * alongV.length()));
            }
            EXPECT_LT(worstStretch, 1.05f) << "a check is that many times longer than wide";
            EXPECT_LT(worstSkew, 0.05f) << "the cosine between a check's sides";
        }
    }
    // Without this count, a body that lost the paint material would be skipped above and the test
    // would still pass. Five matches the number of gameplay vehicles.
    EXPECT_EQ(bodies, 5);
}

TEST_F(MenuVehicles, TheFirstStartOfTheMenuWritesTheFile) {
    SaveLoadVehiclesData* saver = instantiate();
    ASSERT_NE(saver, nullptr);
    world.step(1.0f / 60.0f);
    // Compares the whole log, so both the order and the absence of further lines matter: the load
    // finds no file in the new folder, and one save follows.
    EXPECT_EQ(gameLines, (std::vector<std::string>{"File Not Found", "Data Saved"}));
    std::string why;
    auto stored = economy::loadSaveFile(saveFile(), &why);
    ASSERT_TRUE(stored) << why;
    std::vector<VehicleData*> vehicles = vehiclesOf(*saver);
    ASSERT_EQ(stored->size(), vehicles.size());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        // Loading creates new records, so the contents are compared and not the pointers; matching
        // by index also checks that the file keeps the vehicles' order.
        EXPECT_TRUE(economy::sameValues((*stored)[i].get(), vehicles[i]->info.get()));
    }
}

}  // namespace
