/*
 * Enters the render components into the type registry and ties a loader to each of three asset
 * kinds, so that an AssetLibrary can produce textures, materials and meshes from a path. Each
 * loader only passes the library, path and error string on to the matching load function.
 */
#include "platform/render/register_types.h"

#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_look.h"
#include "platform/render/scrolling_texture.h"
#include "platform/render/texture.h"

namespace platform {

void registerRenderTypes() {
    types().add<MeshRenderer>();
    types().add<Light>();
    types().add<Camera>();
    types().add<SceneLook>();
    types().add<ScrollingTexture>();
    registerAssetLoader(Texture::kAssetKind,
                        [](AssetLibrary& from, const std::string& path, std::string& error) {
                            // The registry wants a pointer to the base Asset, hence the
                            // conversion. A failed load is null and stays null through it, with
                            // the reason left in `error`.
                            return std::shared_ptr<Asset>(loadTexture(from, path, error));
                        });
    registerAssetLoader(Material::kAssetKind,
                        [](AssetLibrary& from, const std::string& path, std::string& error) {
                            return std::shared_ptr<Asset>(loadMaterial(from, path, error));
                        });
    registerAssetLoader(Mesh::kAssetKind,
                        [](AssetLibrary& from, const std::string& path, std::string& error) {
                            return std::shared_ptr<Asset>(loadMesh(from, path, error));
                        });
}

}  // namespace platform
