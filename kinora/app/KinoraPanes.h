// Which view fills a pane of a C3D or a DST/GCD window. The documents and the trees name the
// pane they want; the view classes are looked up here, the one place that knows them all, so
// that a document includes none of its views.
#pragma once

namespace platform {
struct CRuntimeClass;
} // namespace platform

namespace kinora {

enum class C3dPane { Tree, Table, Plots, Group, Param };
enum class DstPane { Tree, Table, Plots };

const platform::CRuntimeClass *PaneClass(C3dPane pane);
const platform::CRuntimeClass *PaneClass(DstPane pane);

} // namespace kinora
