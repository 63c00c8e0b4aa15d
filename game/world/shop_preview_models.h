// The world's side of the shop's turning previews: the preview world the shared assets made,
// the mesh tables' answer to which kinds have a model, the model builders and the tagged-mesh
// drawer over the preview's tree.
#pragma once

namespace world {

// Makes the world's preview models those the shop panel uses.
void ShopPreviewModels_Install();

}  // namespace world
