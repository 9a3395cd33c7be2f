// The preview works in the shared page kit's vocabulary (pagekit/: the page
// record's geometry and frames, the page container's zoom, the scroll view
// with its rulers, the numeric combo box, the zoom panel and the toolbar
// item): inside namespace proofsheet the kit's names are used as the
// preview's own. Included beside the kit's headers by the preview's
// headers that use them.
#pragma once

namespace pagekit {}

namespace proofsheet {
using namespace pagekit;
}  // namespace proofsheet
