// What a program gives its resource numbers to, reported to the tests that check the numbers.
#pragma once

#include <functional>

class QWidget;

namespace platform {

// An entry of one of the application object's tables (SetString, SetMenu, SetAccelerators,
// SetToolBar, SetBitmap, SetIcon), or a control placed in a dialog, property page or form view
// (CDlgControls::AddControl).
enum class ResourceKind { String, Menu, Accelerators, ToolBar, Bitmap, Icon, Control };

// Called with each number as it is given (a control once it is placed, named by its number),
// with the window a control is placed in (null for the application's tables). No hook is set
// unless a test sets one.
using ResourceNumberHook = std::function<void(ResourceKind kind, long long id, QWidget *host)>;
void SetResourceNumberHookForTests(ResourceNumberHook hook);
// The hook, empty when none is set.
const ResourceNumberHook &AfxResourceNumberHook();

} // namespace platform
